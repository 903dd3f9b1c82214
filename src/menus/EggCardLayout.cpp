/*
 * Builds the egg card's tree of widgets in code and hands out cards from a pool. Build creates the
 * objects and stores them in the handler's fields, which is how EggCardHandler reaches them later.
 * RegisterTemplate wraps Build in a template and makes the pool from it; Spawn calls it first, so
 * callers need no set-up of their own. Spawn places a pooled card, sets its depth and resets it,
 * and Recycle gives it back. A card from either path has no egg until InitWithEgg is called.
 */
#include "menus/EggCardLayout.h"

#include "menus/CurrencyIconArt.h"
#include "menus/EggCardArt.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardModel.h"
#include "menus/PopUpWidgets.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenPosition.h"

namespace kav::EggCardLayout {

namespace {

using PopUpWidgets::Child;
using PopUpWidgets::Label;
using PopUpWidgets::Sprite;

constexpr Vector2 MODEL_AT{0, 64};
constexpr Vector2 EGG_SIZE{128, 160};
// The rows stand at -34, -59 and -84; the heat bar follows at -34 - 75 - 4 = -113, above the band
// at -137. Changing the step moves the heat bar but not the band.
constexpr float STAT_TOP = -34, STAT_STEP = 25;
// BAR_X is the bar's left edge, not its centre: a stat bar runs from -68 to 52.
constexpr float ICON_X = -86, BAR_X = -68, BAR_WIDTH = 120, VALUE_X = 84;
constexpr float BAND_Y = -137;
constexpr Color VALUE_COLOR = Color::White();
constexpr Color PRICE_COLOR = Color::Bytes(255, 214, 92);
constexpr Color LOCK_TEXT = Color::Bytes(236, 236, 244);

struct StatRow {
    UiSprite* bar;
    UiLabel* label;
};

// Adds one stat row at height `y`. The depths stack it: groove 3, icon and bar 4, number 5. The
// widget names are made from `name`, so "Jump" gives "JumpBar" and "JumpLabel".
StatRow AddStat(GameObject* card, const std::string& name, const char* icon, float y, Color barColor) {
    Sprite(card, name + "Icon", icon, {ICON_X, y}, {24, 24}, 4);
    Sprite(card, name + "Slot", EggCardArt::SLOT, {BAR_X + BAR_WIDTH / 2, y}, {BAR_WIDTH, 14}, 3);
    UiSprite* bar = Sprite(card, name + "Bar", EggCardArt::BAR, {BAR_X, y}, {BAR_WIDTH, 14}, 4, barColor);
    // With the pivot at the left middle, the bar placed at BAR_X covers the groove, which is
    // centred half a width further right at -8.
    bar->pivot = {0, 0.5f};
    bar->fillDirection = UiSprite::FillDirection::Horizontal;
    UiLabel* label = Label(card, name + "Label", {VALUE_X, y}, {44, 24}, 21, 5, VALUE_COLOR, 2);
    return {bar, label};
}

}  // namespace

EggCardHandler* Build(GameObject* parent, Vector2 at, int depth) {
    // The sprites below name their pictures, so the names are registered first.
    EggCardArt::Register();
    CurrencyIconArt::Register();
    GameObject* card = parent ? Child(parent, "EggCard", at) : GameObject::Create("EggCard");
    auto* panel = card->AddComponent<UiPanel>();
    const UiPanel* below = parent ? UiPanel::Of(parent) : nullptr;
    // A negative depth means one above the parent's panel, so a parent at 4 gives 5; with no panel
    // to go by it is 1.
    panel->depth = depth >= 0 ? depth : (below ? below->depth + 1 : 1);

    // The card's content lies under one child, so the come-in movement and
    // the selection screens can move and scale it as one piece.
    GameObject* body = Child(card, "EggCardBody");
    // The handler has no egg yet, so a CheckHeat from its OnEnable returns before it reaches the
    // widgets that are still unset.
    auto* h = card->AddComponent<EggCardHandler>();
    UiSprite* back = Sprite(body, "EggCardBackGround", EggCardArt::CARD_BUY, {}, CARD_SIZE, 0);
    h->BackGround = back;
    auto* button = back->gameObject()->AddComponent<UiButton>();
    button->gameObject()->name = "EggCardButton";
    // The button is off during the come-in movement; white keeps the card from changing colour
    // meanwhile.
    button->disabledColor = Color::White();
    h->Button = button;

    // Carries the base turn, front or back, while its child carries the spin; the two add up to
    // the turn that is shown.
    GameObject* place = Child(body, "ModelPlace", MODEL_AT);
    h->ModelPlace = place;
    // At 64 - 160 × 0.43 = -4.8, a little above the picture's lower edge at -16, and at depth 1
    // behind the egg. It belongs to the body, so it stays put when the egg is lifted.
    Sprite(body, "EggStand", EggCardArt::STAND, {MODEL_AT.x, MODEL_AT.y - EGG_SIZE.y * 0.43f}, {120, 34}, 1);
    GameObject* model = Child(place, "EggModel");
    UiSprite* eggPicture = model->AddComponent<UiSprite>();
    eggPicture->size = EGG_SIZE;
    eggPicture->depth = 2;
    auto* turning = model->AddComponent<EggCardModel>();
    turning->picture = eggPicture;
    h->eggModelInstance = turning;
    // A child of the egg, so the cracks move with it when InitWithEgg lifts it. They start at
    // alpha 0 and show as ChangeCrackAlphaTo raises it.
    UiSprite* cracks = Sprite(model, "EggCracks", EggCardArt::CrackName(0).c_str(), {}, EGG_SIZE, 3,
                              Color(1, 1, 1, 0));
    h->CrackEggMaterial = cracks;

    const StatRow jump = AddStat(body, "Jump", EggCardArt::JUMP, STAT_TOP, Color::Bytes(110, 220, 110));
    const StatRow damage = AddStat(body, "Damage", EggCardArt::DAMAGE, STAT_TOP - STAT_STEP, Color::Bytes(255, 112, 90));
    const StatRow armor = AddStat(body, "Armor", EggCardArt::ARMOR, STAT_TOP - 2 * STAT_STEP, Color::Bytes(110, 180, 255));
    h->JumpBar = jump.bar;
    h->JumpLabel = jump.label;
    h->DamageBar = damage.bar;
    h->DamageLabel = damage.label;
    h->ArmorBar = armor.bar;
    h->ArmorLabel = armor.label;

    // The heat bar runs the whole width; the countdown sits on it.
    const float heatY = STAT_TOP - 3 * STAT_STEP - 4;
    Sprite(body, "HeatIcon", EggCardArt::HEAT, {ICON_X, heatY}, {26, 26}, 4);
    // 83 is half of the width 166, so groove and countdown are centred on a bar that starts at
    // BAR_X. Change the numbers together.
    Sprite(body, "HeatSlot", EggCardArt::SLOT, {BAR_X + 83, heatY}, {166, 20}, 3);
    UiSprite* heat = Sprite(body, "HeatBar", EggCardArt::BAR, {BAR_X, heatY}, {166, 20}, 4, Color::Bytes(255, 128, 40));
    heat->pivot = {0, 0.5f};
    heat->fillDirection = UiSprite::FillDirection::Horizontal;
    heat->fillAmount = 0;
    h->HeatBar = heat;
    h->HeatLabel = Label(body, "HeatLabel", {BAR_X + 83, heatY}, {160, 22}, 19, 5, VALUE_COLOR, 2);

    // The bottom band: the price (for sale), the lock (locked), the tick (owned).
    GameObject* buy = Child(body, "BuyItems", {0, BAND_Y});
    Sprite(buy, "PriceCoin", CurrencyIconArt::COIN, {-56, 0}, {30, 30}, 4);
    h->PricaLabel = Label(buy, "PricaLabel", {14, 0}, {120, 30}, 26, 5, PRICE_COLOR, 2);
    h->BuyItemList = {buy};

    GameObject* locked = Child(body, "LockedItems", {0, BAND_Y});
    Sprite(locked, "LockIcon", EggCardArt::LOCK, {-84, 2}, {26, 30}, 4);
    h->LevelNeededLabel = Label(locked, "LevelNeededLabel", {14, 0}, {164, 30}, 22, 5, LOCK_TEXT, 2);
    UiSprite* lockBadge =
        Sprite(body, "LockBadge", EggCardArt::LOCK, {CARD_SIZE.x / 2 - 34, CARD_SIZE.y / 2 - 38}, {40, 46}, 6);
    // The badge hangs on the body and not under the band's object, so it has to be listed as well;
    // otherwise it would stay visible in the other looks.
    h->LockedItemList = {locked, lockBadge->gameObject()};

    GameObject* clear = Child(body, "ClearItems");
    Sprite(clear, "OwnedBadge", EggCardArt::BADGE, {CARD_SIZE.x / 2 - 32, CARD_SIZE.y / 2 - 32}, {40, 40}, 6);
    h->ClearItemList = {clear};

    auto* tween = body->AddComponent<UiTweenPosition>();
    // Moves the body from COME_IN_DROP below its place up to it; OutBack runs slightly past the
    // end and settles back.
    tween->from = {0, -COME_IN_DROP, 0};
    tween->to = {0, 0, 0};
    tween->duration = COME_IN_SECONDS;
    tween->ease = Ease::OutBack;
    // Kept off so that a new card stands still until StartComeInFromBelowAnimation.
    tween->SetEnabled(false);
    h->PositionTween = tween;
    h->CleanUpSoundFX = card->AddComponent<AudioSource>();
    return h;
}

// The static flag lets the work happen once, so Spawn can call this each time.
void RegisterTemplate() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Resources::Register<Template>(TEMPLATE_NAME, [] {
        return std::make_shared<Template>(Template{TEMPLATE_NAME, [] {
                                                       EggCardHandler* card = Build(nullptr, {});
                                                       return card->gameObject();
                                                   }});
    });
    if (auto tmpl = Resources::Load<Template>(TEMPLATE_NAME)) Pool::CreatePool(*tmpl);
}

// Returns null when the template cannot be loaded or the pool gives no card, so callers must
// check. The caller fills the card afterwards.
EggCardHandler* Spawn(GameObject* parent, Vector2 at, int depth) {
    RegisterTemplate();
    auto tmpl = Resources::Load<Template>(TEMPLATE_NAME);
    if (!tmpl) return nullptr;
    GameObject* o = Pool::Spawn(*tmpl, {at.x, at.y, 0}, 0, parent ? &parent->transform : nullptr);
    auto* card = o ? o->GetComponent<EggCardHandler>() : nullptr;
    if (!card) return nullptr;
    // Position and scale are set on the object itself, since a used card may still carry the scale
    // a screen gave it.
    o->transform.SetLocalPosition({at.x, at.y, 0});
    o->transform.SetLocalScale({1, 1, 1});
    const UiPanel* below = parent ? UiPanel::Of(parent) : nullptr;
    // Worked out again for each use, because a pooled card may now stand under a different panel.
    SetDepth(card, depth >= 0 ? depth : (below ? below->depth + 1 : 1));
    card->ResetLook();
    return card;
}

// Hands the card to the pool for a later Spawn, so the caller should drop its pointer. Null is
// ignored.
void Recycle(EggCardHandler* card) {
    if (card) Pool::Recycle(card->gameObject());
}

void SetDepth(EggCardHandler* card, int depth) {
    if (!card) return;
    if (auto* panel = card->gameObject()->GetComponent<UiPanel>()) panel->depth = depth;
}

}  // namespace kav::EggCardLayout
