/*
 * Assembles a free card of the store and fills it in for one item. Build creates the object, its
 * widgets and the click subscription; InitWithStoreItem then sets the reward, its icon and its
 * colours, and a click goes out through onCardClicked with the card itself as the argument. For a
 * video card rewardType has to be set before InitWithStoreItem, which reads it to choose between
 * gold and energy.
 */
#include "store/StoreCardHandler.h"

#include <string>

#include "menus/CurrencyIconArt.h"
#include "menus/PopUpWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StoreArt.h"
#include "store/StorePalette.h"

namespace kav {

namespace {

namespace W = PopUpWidgets;

// The card's face: title, picture, amount, and "Free" on the band at the bottom.
constexpr Vector2 TITLE_AT{0, 160}, TITLE_BOX{266, 56};
constexpr Vector2 PICTURE_AT{0, 55}, VIDEO_SIZE{190, 152}, INSTAGRAM_SIZE{140, 140};
constexpr float AMOUNT_Y = -68, ICON_SIZE = 62;
// The amount row is centred on the card: the icon, a gap, then the digits,
// each about DIGIT_WIDTH wide.
constexpr float AMOUNT_GAP = 8, DIGIT_WIDTH = 31;
constexpr Vector2 PRICE_AT{0, -164}, PRICE_BOX{250, 56};
const Color TITLE_COLOR = Color::Bytes(44, 52, 92);

}  // namespace

// Only RewardedAds gets the video look; any other kind is built as the Instagram card. The energy
// icon, its colour and the row's positions are just a starting state that InitWithStoreItem
// replaces.
GameObject* StoreCardHandler::Build(const char* name, StoreItemType kind) {
    StoreArt::Register();
    CurrencyIconArt::Register();
    GameObject* root = GameObject::Create(name);
    auto* card = root->AddComponent<StoreCardHandler>();
    // The card's own object carries its face and its button, so a script
    // taps the card by its name.
    auto* background = root->AddComponent<UiSprite>();
    background->textureName = StoreArt::CARD;
    background->size = {WIDTH, HEIGHT};
    background->depth = 2;
    card->Background = background;
    card->CardButton = root->AddComponent<UiButton>();
    const bool video = kind == StoreItemType::RewardedAds;
    card->CardTitle = W::Label(root, "CardTitle", TITLE_AT, TITLE_BOX, 36, 4, TITLE_COLOR);
    card->CardTitle->SetKey(video ? VIDEO_TITLE_KEY : INSTAGRAM_TITLE_KEY);
    card->CardPicture = W::Sprite(root, "CardPicture", video ? StoreArt::VIDEO : StoreArt::INSTAGRAM, PICTURE_AT,
                                  video ? VIDEO_SIZE : INSTAGRAM_SIZE, 3);
    card->SmallIcon = W::Sprite(root, "SmallIcon", CurrencyIconArt::ENERGY, {-70, AMOUNT_Y}, {ICON_SIZE, ICON_SIZE}, 4);
    UiLabel* amount = W::Label(root, "AmonthLabel", {-30, AMOUNT_Y}, {150, 64}, 54, 4, StorePalette::EnergyFontColor, 3);
    // The pivot on the left edge makes the label's x the place where the digits begin, which the
    // centring in InitWithStoreItem relies on.
    amount->pivot = {0, 0.5f};
    card->AmonthLabel = amount;
    card->PriceLabel = W::Label(root, "PriceLabel", PRICE_AT, PRICE_BOX, 44, 4, Color::White(), 2);
    card->CardButton->onClick.Subscribe(card, &StoreCardHandler::Clicked);
    // Set only here, so OnDestroy leaves a handler alone that was added without Build and never
    // subscribed.
    card->hooked_ = true;
    return root;
}

void StoreCardHandler::OnDestroy() {
    if (!hooked_) return;
    if (UiButton* b = CardButton.get()) b->onClick.Unsubscribe(this, &StoreCardHandler::Clicked);
    hooked_ = false;
}

void StoreCardHandler::Clicked(UiButton*) { onCardClicked.Raise(this); }

void StoreCardHandler::InitWithStoreItem(const StoreItemObject& item, const StoreCatalogueData& content) {
    StoreItemInside = item;
    itemType = item.Type;
    if (UiLabel* price = PriceLabel.get()) price->SetKey(FREE_KEY);
    bool energy = true;
    if (itemType == StoreItemType::RewardedAds) {
        // Anything but Gold counts as energy, so the card shows a currency whatever the value.
        energy = rewardType != RewardType::Gold;
        amount = energy ? content.RewardedEnergyAmount : content.RewardedGoldAmount;
    } else {
        amount = content.InstagramEnergyAmount;
    }
    if (UiSprite* icon = SmallIcon.get())
        icon->textureName = energy ? content.energyPackCurrencyIcon : content.goldPackCurrencyIcon;
    const std::string digits = std::to_string(amount);
    // Left end of the row, from its estimated width. For 50 the width is 62 + 8 + 2 * 31 = 132, so
    // the row starts at -66, the icon's centre lies at -35 and the digits begin at 4. Each further
    // digit moves the start left by 15.5. The font is not measured, so a new font size on the
    // label needs a new DIGIT_WIDTH.
    const float left = -(ICON_SIZE + AMOUNT_GAP + DIGIT_WIDTH * static_cast<float>(digits.size())) / 2;
    if (UiSprite* icon = SmallIcon.get()) icon->gameObject()->transform.SetLocalPosition({left + ICON_SIZE / 2, AMOUNT_Y, 0});
    if (UiLabel* label = AmonthLabel.get()) {
        label->color = energy ? StorePalette::EnergyFontColor : StorePalette::GoldFontColor;
        label->SetText(digits);
        label->gameObject()->transform.SetLocalPosition({left + ICON_SIZE + AMOUNT_GAP, AMOUNT_Y, 0});
    }
}

}  // namespace kav
