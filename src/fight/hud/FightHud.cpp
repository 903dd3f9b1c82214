#include "fight/hud/FightHud.h"

#include "fight/announcer/FightTextContent.h"
#include "fight/EggController.h"
#include "fight/MatchManager.h"
#include "fight/announcer/FightTextController.h"
#include "fight/hud/ButtonSuperBar.h"
#include "fight/hud/AvatarArt.h"
#include "fight/hud/ClockGUIHandler.h"
#include "fight/hud/FightAvatarHandler.h"
#include "fight/hud/FightSceenGUISummoner.h"
#include "fight/hud/GuiFadeInOutHelper.h"
#include "fight/hud/HudArt.h"
#include "fight/hud/HudCloseingHelper.h"
#include "fight/hud/MatchCountShowHandler.h"
#include "fight/hud/ProfileBarController.h"
#include "fight/hud/SuperButtonFader.h"
#include "core/SocialIdentity.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTexture.h"
#include "platform/ui/UiTweenAlpha.h"
#include "platform/ui/UiTweenColor.h"

#include <string>

namespace kav::FightHud {

namespace {

bool IsTwoPlayer() { return MatchManager::CurrentGameMode == MatchManager::GameType::Multi; }

// ---- layout, virtual pixels ----
constexpr float BAR_ROW_FROM_TOP = 62;     // centre of the health bars below the top edge
constexpr float HEALTH_WIDTH = 360, HEALTH_HEIGHT = 30;
constexpr float HEALTH_CENTRE_X = 270;     // each side's health bar centre, from the middle
constexpr float SUPER_WIDTH = 290, SUPER_HEIGHT = 14;
constexpr float SUPER_CENTRE_X = 305, SUPER_Y = -34;
constexpr float MARKER_X1 = 128, MARKER_X2 = 98, MARKER_Y = -35, MARKER_SIZE = 26;
constexpr float CLOCK_SIZE = 118, CLOCK_Y = -8;
// The avatars stand below the plates at the outer ends, their names beside them toward the middle.
constexpr float AVATAR_X = 452, AVATAR_Y = -100, AVATAR_SIZE = 76;
constexpr float AVATAR_NAME_X = 404, AVATAR_NAME_Y = -92, AVATAR_NAME_WIDTH = 240;
constexpr float AVATAR_SHADOW_GROWTH = 26, AVATAR_SHADOW_DROP = 4;
static_assert(BAR_ROW_FROM_TOP - AVATAR_Y + AVATAR_SHADOW_DROP + (AVATAR_SIZE + AVATAR_SHADOW_GROWTH) / 2 <= TOP_ROW_DEPTH,
              "the avatars reach below what the camera keeps clear");
static_assert(BAR_ROW_FROM_TOP - CLOCK_Y + CLOCK_SIZE / 2 <= TOP_ROW_DEPTH, "the clock reaches below what the camera keeps clear");
// World units from the fight camera: a little above the middle of the view, in front of the eggs.
constexpr Vector3 FIGHT_QUAD_FROM_CAMERA{0, 2.4f, -7};

const Color HEALTH_COLOR = Color::Bytes(110, 220, 70);
const Color TRAIL_COLOR = Color::Bytes(225, 40, 35);
const Color SUPER_COLOR = Color::Bytes(60, 150, 255);
// A full super bar shimmers between its blue and a light, glowing blue.
const Color SUPER_FULL_COLOR = Color::Bytes(175, 235, 255);
const Color SUPER_GLOW_COLOR = Color::Bytes(120, 210, 255);
const Color CLOCK_FILL_COLOR = Color::Bytes(255, 196, 60);

using UiBuild::Child;
using UiBuild::Sprite;

UiLabel* Label(GameObject* parent, const char* name, Vector2 at, float fontSize, float outline, int depth) {
    auto* l = Child(parent, name, at)->AddComponent<UiLabel>();
    l->fontSize = fontSize;
    l->outline = outline;
    l->outlineColor = Color(0.05f, 0.05f, 0.1f, 1);
    l->depth = depth;
    return l;
}

// A bar's strip inside its clipping frame. The strip starts out where an
// empty bar puts it (slid out of the frame), so a bar that has not moved yet
// shows nothing rather than a full strip. The player's (left) bars keep
// their outer end and empty toward the screen's edge from the middle; the
// opponent's mirror them.
ProfileBarController* Strip(GameObject* frame, const char* name, float width, float height, Color color, int depth,
                            bool leftSide, float initialFill, float initialDelay = 0, float smoothness = 0.05f) {
    GameObject* o = Child(frame, name, {leftSide ? -width : width, 0});
    // A strip of 10 × 10 scaled to the bar: its width is its x scale times the bar's multiplier of 10.
    o->transform.SetLocalScale({width / 10.f, height / 10.f, 1});
    auto* tex = o->AddComponent<UiTexture>();
    tex->textureName = HudArt::BAR_FILL;
    tex->size = {10, 10};
    tex->color = color;
    tex->depth = depth;
    // The bar's settings are content: in place before it wakes.
    o->SetActive(false);
    auto* bar = o->AddComponent<ProfileBarController>();
    bar->initialFillRate = initialFill;
    bar->initialDelay = initialDelay;
    bar->smoothnessOfFillingRate = smoothness;
    if (leftSide) {
        bar->fillingDirection = ProfileBarController::BarFillingDirection::rightToLeft;
    } else {
        bar->fillingDirection = ProfileBarController::BarFillingDirection::leftToRight;
        bar->offsetVectorPosition = {-width, 0, 0};
    }
    o->SetActive(true);
    return bar;
}

GameObject* BarFrame(GameObject* parent, const char* name, Vector2 at, float width, float height, int depth) {
    // The groove, a little larger than the strip, under the frame.
    Sprite(parent, (std::string(name) + "Back").c_str(), HudArt::BAR_BACK, at, {width + 10, height + 10}, 1);
    GameObject* frame = Child(parent, name, at);
    auto* panel = frame->AddComponent<UiPanel>();
    panel->depth = depth;
    panel->clipping = true;
    panel->clipSize = {width, height};
    return frame;
}

struct Side {
    ProfileBarController *health = nullptr, *trail = nullptr, *super = nullptr;
    GameObject *win1 = nullptr, *win2 = nullptr, *half = nullptr, *superGlow = nullptr;
};

Side BuildSide(GameObject* row, bool player) {
    const float s = player ? -1.f : 1.f;
    Side side;
    side.half = Child(row, player ? "VersusBarLeft" : "VersusBarRight");
    GameObject* half = side.half;
    Sprite(half, player ? "PlayerPlate" : "OpponentPlate", HudArt::PLATE, {s * 283, -14}, {420, 92}, 0);

    GameObject* healthFrame = BarFrame(half, player ? "PlayerHealthFrame" : "OpponentHealthFrame",
                                       {s * HEALTH_CENTRE_X, 0}, HEALTH_WIDTH, HEALTH_HEIGHT, 1);
    // The damage trail fills with the health bar at the start, hidden under it:
    // the opponent's starts empty and is filled by its egg together with the
    // health bar (a trail of its own clock ran ahead and showed as a red strip).
    side.trail = player ? Strip(healthFrame, "PlayerHealthBarRed", HEALTH_WIDTH, HEALTH_HEIGHT, TRAIL_COLOR, 1, true, 1)
                        : Strip(healthFrame, "OpponentHealthBarRed", HEALTH_WIDTH, HEALTH_HEIGHT, TRAIL_COLOR, 1, false, 0);
    side.health = Strip(healthFrame, player ? "PlayerHealthBar" : "OpponentHealthBar", HEALTH_WIDTH, HEALTH_HEIGHT,
                        HEALTH_COLOR, 2, player, player ? 1.f : 0.f);

    // The glow behind a full super bar (switched by the effects).
    auto* glow = Sprite(half, player ? "SuperBarFullEffectUser" : "SuperBarFullEffectOpponent", HudArt::GLOW,
                        {s * SUPER_CENTRE_X, SUPER_Y}, {SUPER_WIDTH + 90, 60}, 0, SUPER_GLOW_COLOR);
    auto* pulse = glow->gameObject()->AddComponent<UiTweenAlpha>();
    pulse->from = 0.35f;
    pulse->to = 0.9f;
    pulse->duration = 0.6f;
    pulse->style = UiTweener::Style::PingPong;
    pulse->playOnEnable = true;
    side.superGlow = glow->gameObject();
    side.superGlow->SetActive(false);

    GameObject* superFrame = BarFrame(half, player ? "PlayerSuperFrame" : "OpponentSuperFrame",
                                      {s * SUPER_CENTRE_X, SUPER_Y}, SUPER_WIDTH, SUPER_HEIGHT, 1);
    side.super = Strip(superFrame, player ? "PlayerSuperBar" : "OpponentSuperBar", SUPER_WIDTH, SUPER_HEIGHT,
                       SUPER_COLOR, 1, player, 0.f);
    side.super->isEchoLoginColorChanger = true;
    side.super->colorToChange = SUPER_FULL_COLOR;
    side.super->timeForColorChangeLoop = 0.45f;

    const Vector2 m1{s * MARKER_X1, MARKER_Y}, m2{s * MARKER_X2, MARKER_Y};
    Sprite(half, player ? "PlayerWinSlot1" : "OpponentWinSlot1", HudArt::ROUND_SLOT, m1, {MARKER_SIZE, MARKER_SIZE}, 1);
    Sprite(half, player ? "PlayerWinSlot2" : "OpponentWinSlot2", HudArt::ROUND_SLOT, m2, {MARKER_SIZE, MARKER_SIZE}, 1);
    side.win1 = Sprite(half, player ? "Player1Win1" : "Player2Win1", HudArt::ROUND_WIN, m1, {MARKER_SIZE + 4, MARKER_SIZE + 8}, 2)
                    ->gameObject();
    side.win2 = Sprite(half, player ? "Player1Win2" : "Player2Win2", HudArt::ROUND_WIN, m2, {MARKER_SIZE + 4, MARKER_SIZE + 8}, 2)
                    ->gameObject();
    return side;
}

void BuildAvatars(GameObject* row) {
    AvatarArt::RegisterDefault();
    auto* handler = row->AddComponent<FightAvatarHandler>();
    for (bool player : {true, false}) {
        const float s = player ? -1.f : 1.f;
        Sprite(row, player ? "AvatarUsShadow" : "AvatarOpponentShadow", HudArt::GLOW, {s * AVATAR_X, AVATAR_Y - AVATAR_SHADOW_DROP},
               {AVATAR_SIZE + AVATAR_SHADOW_GROWTH, AVATAR_SIZE + AVATAR_SHADOW_GROWTH}, 0, Color(0, 0, 0, 0.55f));
        auto* avatar = Sprite(row, player ? "AvatarUs" : "AvatarOpponent", SocialIdentity::DEFAULT_PICTURE,
                              {s * AVATAR_X, AVATAR_Y}, {AVATAR_SIZE, AVATAR_SIZE}, 2);
        auto* name = Label(row, player ? "LabelUs" : "LabelOpponent", {s * AVATAR_NAME_X, AVATAR_NAME_Y}, 28, 3, 3);
        // The player's name runs right from beside its avatar, the opponent's left.
        name->pivot = {player ? 0.f : 1.f, 0.5f};
        name->overflow = UiLabel::Overflow::ShrinkContent;
        name->size = {AVATAR_NAME_WIDTH, 36};
        (player ? handler->AvatarUs : handler->AvatarOpponent) = Ref<UiSprite>(avatar);
        (player ? handler->LabelUs : handler->LabelOpponent) = Ref<UiLabel>(name);
    }
}

GameObject* BuildClock(GameObject* row) {
    GameObject* clock = Child(row, "Clock", {0, CLOCK_Y});
    auto* dial = Sprite(clock, "ClockDial", HudArt::CLOCK_FACE, {}, {CLOCK_SIZE, CLOCK_SIZE}, 3);
    auto* fill = Sprite(clock, "ClockFill", HudArt::CLOCK_FILL, {}, {CLOCK_SIZE - 14, CLOCK_SIZE - 14}, 4, CLOCK_FILL_COLOR);
    fill->fillDirection = UiSprite::FillDirection::Radial360;
    fill->invertFill = true;  // runs down clockwise from twelve
    auto* digits = Label(clock, "ClockText", {0, 2}, 46, 3, 6);
    digits->SetText("90");
    auto* flash = digits->gameObject()->AddComponent<UiTweenColor>();
    auto* handler = clock->AddComponent<ClockGUIHandler>();
    handler->textTimer = digits;
    handler->ClockInsideSprite = fill;
    handler->BackGround = dial;
    handler->DeadEggCounterSprite = HudArt::CRACKED_EGG;
    handler->LabelColorTween = flash;
    return clock;
}

// One super button. `prefix` names its widgets ("SuperButton", "SuperButtonText", …).
GameObject* BuildSuperButton(GameObject* hud, const std::string& prefix, bool onLeft, bool secondPlayer) {
    GameObject* holder = Child(hud, (prefix + "Holder").c_str());
    auto* anchor = holder->AddComponent<UiAnchor>();
    // At the right edge, a little above the middle, where the player's egg
    // seldom is (the camera keeps it below and left of the view's centre);
    // the camera moves the view when the egg would come under it anyway. In
    // a bottom corner it covered the egg whenever the egg stood by the wall
    // on that side. Two players each have theirs on their own half's edge.
    anchor->side = onLeft ? UiAnchor::Side::Left : UiAnchor::Side::Right;
    anchor->offset = {onLeft ? SUPER_BUTTON_FROM_EDGE : -SUPER_BUTTON_FROM_EDGE, SUPER_BUTTON_Y};
    auto* glow = Sprite(holder, (prefix + "Glow").c_str(), HudArt::GLOW, {}, {250, 250}, 0, Color::Bytes(255, 210, 80));
    auto* pulse = glow->gameObject()->AddComponent<UiTweenAlpha>();
    pulse->from = 0.4f;
    pulse->to = 1;
    pulse->duration = 0.5f;
    pulse->style = UiTweener::Style::PingPong;
    pulse->playOnEnable = true;
    auto* face = Sprite(holder, prefix.c_str(), HudArt::SUPER_BUTTON, {}, {SUPER_BUTTON_SIZE, SUPER_BUTTON_SIZE}, 1);
    auto* button = face->gameObject()->AddComponent<UiButton>();
    // Firing the power has its own sound.
    button->silent = true;
    auto* fade = face->gameObject()->AddComponent<UiTweenAlpha>();
    fade->duration = 0.3f;
    auto* caption = Label(face->gameObject(), (prefix + "Text").c_str(), {0, 0}, 34, 3, 2);
    caption->SetKey(SUPER_BUTTON_KEY);
    auto* super = holder->AddComponent<ButtonSuperBar>();
    super->buttonSuperBar = button;
    super->buttonSuperBarColorTween = fade;
    super->ButtonEffect = glow->gameObject();
    super->ForSecondPlayer = secondPlayer;
    holder->AddComponent<UiPanel>();
    auto* fader = holder->AddComponent<SuperButtonFader>();
    fader->face = Ref<UiWidget>(face);
    fader->eitherEgg = IsTwoPlayer();
    return holder;
}

void BuildAnnouncer(GameObject* root) {
    GameObject* announcer = Child(root, "Announcer");
    auto* panel = announcer->AddComponent<UiPanel>();
    panel->depth = 20;
    auto* line = Label(announcer, "FightText", {0, 170}, 62, 4, 2);
    line->color = Color::White();
    auto* picture = Child(announcer, "FightPicture", {0, 40})->AddComponent<UiTexture>();
    picture->depth = 1;

    // The fight-start picture stands in the arena, in front of the fighters.
    GameObject* quad = GameObject::Create("StaticFightQuad");
    quad->transform.SetPosition({0, 0, 3});
    auto* mesh = quad->AddComponent<MeshRenderer>();
    mesh->shape = MeshRenderer::Shape::Quad;
    mesh->size = {9, 3.2f};
    mesh->sortingOrder = 500;

    announcer->SetActive(false);  // content first, then it wakes
    auto* text = announcer->AddComponent<FightTextController>();
    text->FightTestLabel = line;
    text->FightTextSprite = picture;
    text->StaticFightQuad = quad;
    text->StaticFightQuadOnCamera = true;
    text->voiceSource = announcer->AddComponent<AudioSource>();
    FightTextContent::Apply(*text);
    announcer->SetActive(true);
}

}  // namespace

GameObject* Build() {
    HudArt::Register();
    FightTextContent::RegisterPictures();

    GameObject* root = GameObject::Create("FightHud");
    root->AddComponent<UiRoot>();

    GameObject* hud = Child(root, "Hud");
    GameObject* row = Child(hud, "VersusBarAll");
    auto* rowAnchor = row->AddComponent<UiAnchor>();
    rowAnchor->side = UiAnchor::Side::Top;
    rowAnchor->offset = {0, -BAR_ROW_FROM_TOP};
    Side player = BuildSide(row, true);
    Side opponent = BuildSide(row, false);
    BuildClock(row);
    BuildAvatars(row);
    if (IsTwoPlayer()) {
        // Player one's egg starts on the left, player two's on the right.
        BuildSuperButton(hud, SUPER_BUTTON_NAME, true, false);
        BuildSuperButton(hud, SECOND_SUPER_BUTTON_NAME, false, true);
    } else {
        BuildSuperButton(hud, SUPER_BUTTON_NAME, false, false);
    }

    auto* wins = root->AddComponent<MatchCountShowHandler>();
    wins->Player1Win1 = player.win1;
    wins->Player1Win2 = player.win2;
    wins->Player2Win1 = opponent.win1;
    wins->Player2Win2 = opponent.win2;
    wins->PlayerHealthBar = player.health;
    wins->PlayerHealthBarRed = player.trail;
    wins->PlayerSuperBar = player.super;
    wins->OpponentHealthBar = opponent.health;
    wins->OpponentHealthBarRed = opponent.trail;
    wins->OpponentSuperBar = opponent.super;
    // No rounds in the endless mode: no markers or their slots.
    for (const char* name : {"PlayerWinSlot1", "PlayerWinSlot2", "OpponentWinSlot1", "OpponentWinSlot2"})
        if (Transform* t = root->transform.Find(name)) wins->EndlessModeToCloseObj.push_back(t->gameObject());
    for (GameObject* marker : {player.win1, player.win2, opponent.win1, opponent.win2})
        wins->EndlessModeToCloseObj.push_back(marker);

    auto* closer = root->AddComponent<HudCloseingHelper>();
    closer->HudComonent = hud;

    BuildAnnouncer(root);

    GameObject* topAnchor = Child(root, "TopAnchor");
    topAnchor->AddComponent<UiAnchor>()->side = UiAnchor::Side::Top;
    auto* summoner = root->AddComponent<FightSceenGUISummoner>();
    summoner->TopAnchor = topAnchor;

    GameObject* fadeObject = Child(root, "Fade");
    fadeObject->AddComponent<UiPanel>()->depth = 100;
    Sprite(fadeObject, "FadeCurtain", nullptr, {}, {6000, 3000}, 0, Color::Black());
    auto* fade = fadeObject->AddComponent<UiTweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 0.8f;
    auto* fader = root->AddComponent<GuiFadeInOutHelper>();
    fader->myTween = fade;
    return root;
}

}  // namespace kav::FightHud
