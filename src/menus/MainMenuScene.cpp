// The main menu's widget tree. The canvas is 768 high and 1024 (4:3) to
// 1792 (21:9) wide; everything at an edge hangs from an anchor, and the
// panels the menu moves are children of those anchors, so their tweened
// local heights are the menu's own numbers (play pole 0 / −660, fight button
// 100 / −120, back button 43 / −80, side panel x 100 / −35).

#include "menus/MainMenuScene.h"

#include <string>

#include "menus/BlackOutColliderCloser.h"
#include "menus/CharacterSelectionPanel.h"
#include "menus/CloseCollidersWithBlackOut.h"
#include "menus/ControlsPanel.h"
#include "menus/ControlsPanelLayout.h"
#include "menus/CurrencyIconArt.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/EndGameArt.h"
#include "menus/FightSearcherLink.h"
#include "menus/HyperlinkHandler.h"
#include "menus/InfoPanelHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuArt.h"
#include "menus/MenuBackdrop.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/RaceSelectionLayout.h"
#include "menus/TopBarLayout.h"
#include "menus/VersusLayout.h"
#include "menus/YesNoArt.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "services/AppleSignPanel.h"

namespace kav::MainMenuScene {

namespace {

using namespace PopUpWidgets;
using Stages = MainMenuHandler::MenuStages;

// Panel depths set the stacking across panels: menu 10, coins 60, info panel 300. The info panel
// therefore covers the flying coins as well as the menu. Widget depths inside a panel (8 to 31 in
// the menu) only order widgets within it.
constexpr int MENU_DEPTH = 10;
constexpr int INFO_DEPTH = 300;
constexpr int COIN_DEPTH = 60;
constexpr float ROUND = 84;
// The 84 wide round buttons set 100 apart keep a gap of 16, in rows as well as in columns.
constexpr float ROW_STEP = 100;
constexpr float WIDE_W = 360, WIDE_H = 92;

const Color PLAY_COLOR = Color::Bytes(86, 190, 72);
const Color ENDLESS_COLOR = Color::Bytes(240, 140, 40);
const Color DISABLED_COLOR = Color::Bytes(120, 120, 130);
const Color FACEBOOK_COLOR = Color::Bytes(59, 89, 152);
const Color APPLE_COLOR = Color::Bytes(30, 30, 34);
const Color GUEST_COLOR = Color::Bytes(66, 132, 222);
const Color FIGHT_COLOR = Color::Bytes(214, 52, 46);
const Color ROUND_COLOR = Color::Bytes(255, 196, 64);
const Color SIDE_COLOR = Color::Bytes(92, 108, 190);
const Color TWO_PLAYER_COLOR = Color::Bytes(150, 92, 210);

// Makes a mount whose own place is decided by its UiAnchor. Anything that slides has to be a child
// of it, as a tween on the mount itself would compete with the anchor.
GameObject* Anchored(GameObject* parent, const std::string& name, UiAnchor::Side side, Vector2 offset) {
    GameObject* o = Child(parent, name);
    auto* anchor = o->AddComponent<UiAnchor>();
    anchor->side = side;
    anchor->offset = offset;
    return o;
}

/// Every menu button is blocked while an overlay is up.
UiButton* Blocked(UiButton* b) {
    b->gameObject()->AddComponent<CloseCollidersWithBlackOut>();
    // Handing the same button back lets a creation call be wrapped and its result still be
    // assigned in one expression.
    return b;
}

// Builds a captioned button whose label child is called name + "Label". PlayPole and EdgeButtons
// look captions up by that name, so the suffix can't change on its own. The caption box is 48
// narrower and 36 lower than the button: 360 x 100 leaves 312 x 64. The text is set by key, unlike
// the glyph buttons' fixed signs.
UiButton* WideButton(GameObject* parent, const char* name, Vector2 at, Vector2 size, Color color, const char* key,
                     float fontSize = 40) {
    UiButton* b = Blocked(Button(parent, name, EndGameArt::BUTTON, at, size, 12, color));
    Label(b->gameObject(), std::string(name) + "Label", {0, 4}, {size.x - 48, size.y - 36}, fontSize, 13,
          Color::White(), 3)
        ->SetKey(key);
    return b;
}

// Puts a dark tinted icon on a round button. With iconRef the caller also gets the icon sprite,
// which the sound and music buttons need because their picture has two states.
UiButton* RoundButton(GameObject* parent, const char* name, Vector2 at, Color color, const char* icon,
                      Ref<UiSprite>* iconRef = nullptr, float iconSize = 52) {
    UiButton* b = Blocked(Button(parent, name, MenuArt::ROUND_BUTTON, at, {ROUND, ROUND}, 12, color));
    UiSprite* s = Sprite(b->gameObject(), std::string(name) + "Icon", icon, {0, 1}, {iconSize, iconSize}, 13,
                         Color::Bytes(60, 44, 20));
    if (iconRef) *iconRef = Ref<UiSprite>(s);
    return b;
}

// The round button for signs that come from the font instead of a sprite. The glyph is set as
// plain text, not by key, so it is the same in every language. Its box is 84 − 26 = 58 square.
UiButton* GlyphButton(GameObject* parent, const char* name, Vector2 at, Color color, const char* glyph) {
    UiButton* b = Blocked(Button(parent, name, MenuArt::ROUND_BUTTON, at, {ROUND, ROUND}, 12, color));
    Label(b->gameObject(), std::string(name) + "Glyph", {0, 3}, {ROUND - 26, ROUND - 26}, 44, 13,
          Color::Bytes(60, 44, 20))
        ->SetText(glyph);
    return b;
}

// Builds the pole at its closed height, so it starts out of view until the handler moves it. Play
// and login buttons are two groups on the same board, each under its own parent, so that one call
// can swap a whole group.
void PlayPole(GameObject* panel, MainMenuHandler& m) {
    GameObject* pole = Child(panel, "PlayPolePanel", {0, MainMenuHandler::PlayPoleCloseY});
    m.PlayPolePanel = pole;
    // Low enough to clear the top bar's objectives tab.
    MenuBackdrop::Title(pole, {0, 170}, 156, 9);
    // Depth 8 puts the post behind the board at 10; the buttons follow at 12 and their captions at
    // 13.
    Sprite(pole, "PlayPolePost", MenuArt::POST, {0, -300}, {46, 300}, 8);
    Sprite(pole, "PlayPoleBoard", YesNoArt::BOARD, {0, -92}, {470, 340}, 10);

    // Play on top, then endless and the two-player match under it.
    GameObject* play = Child(pole, "PlayButtons");
    m.PlayButtons = play;
    m.PlayButton = WideButton(play, "PlayButton", {0, -4}, {WIDE_W, 100}, PLAY_COLOR, "MenuPlay", 50);
    m.PlayEndless = WideButton(play, "PlayEndless", {0, -112}, {WIDE_W, 80}, ENDLESS_COLOR, "MenuEndless", 34);
    m.PlayTwoPlayers = WideButton(play, "PlayTwoPlayers", {0, -204}, {WIDE_W, 80}, TWO_PLAYER_COLOR, "MenuTwoPlayers", 34);
    GameObject* endless = m.PlayEndless->gameObject();
    // The endless caption leaves room for the price or free tag on the right.
    if (Transform* caption = endless->transform.Find("PlayEndlessLabel")) {
        // The caption moves 40 to the left and its box shrinks from 312 to 210, because both tags
        // sit around x 120.
        caption->SetLocalPosition({-40, 4, 0});
        caption->gameObject()->GetComponent<UiLabel>()->size = {WIDE_W - 150, 48};
    }
    // The price tag and the free tag share the right side of the button (x 122 and 118). Each
    // reaches the handler as an object of its own, so one can be shown without the other.
    GameObject* price = Child(endless, "EndlessPriceTag", {122, 2});
    Sprite(price, "EndlessPriceIcon", CurrencyIconArt::ENERGY, {-18, 0}, {46, 46}, 14);
    // The number comes from the handler's own price constant, so a changed price shows here
    // without a second edit.
    Label(price, "EndlessPriceLabel", {20, 2}, {40, 44}, 36, 14, Color::White(), 3)
        ->SetText(std::to_string(MainMenuHandler::ENDLESS_PRICE));
    m.EndlessPriceTag = price;
    UiSprite* free = Sprite(endless, "EndlessFreeTag", EndGameArt::BUTTON, {118, 2}, {112, 52}, 14, PLAY_COLOR);
    Label(free->gameObject(), "EndlessFreeLabel", {0, 2}, {92, 36}, 28, 15, Color::White(), 2)->SetKey("Free");
    m.EndlessFreeTag = free->gameObject();
    // A plain sprite, not a button, with the place and size of PlayEndless, so it can take that
    // button's spot while endless is locked. It hangs from PlayButtons and not from PlayEndless,
    // so hiding the button leaves it alone. Move or resize the two together.
    UiSprite* locked = Sprite(play, "PlayEndlessDisabled", EndGameArt::BUTTON, {0, -112}, {WIDE_W, 80}, 12,
                              DISABLED_COLOR);
    Label(locked->gameObject(), "PlayEndlessDisabledLabel", {0, 4}, {WIDE_W - 48, 46}, 30, 13,
          Color::Bytes(230, 230, 236), 3)
        ->SetKey("MenuEndlessLocked");
    m.PlayEndlessDisabled = locked->gameObject();

    GameObject* login = Child(pole, "LoginButtons");
    m.LoginButtons = login;
    m.LoginFacebook = WideButton(login, "LoginFacebook", {0, 4}, {WIDE_W, 76}, FACEBOOK_COLOR, "MenuLoginFacebook", 30);
    m.LoginApple = WideButton(login, "LoginApple", {0, -78}, {WIDE_W, 76}, APPLE_COLOR, "MenuLoginApple", 30);
    m.LoginGuest = WideButton(login, "LoginGuest", {0, -160}, {WIDE_W, 76}, GUEST_COLOR, "MenuLoginGuest", 30);
    // Both groups lie on the same part of the board, so only one may be active at a time; the play
    // buttons are the ones shown at first.
    login->SetActive(false);
}

// Lays the buttons out leftward from the top right corner in steps of 100. The fifth, help, stands
// at −66 − 400 = −466 from the right edge, which is how far the row reaches toward the top bar.
void Settings(GameObject* panel, MainMenuHandler& m) {
    GameObject* row = Anchored(panel, "SettingsButtons", UiAnchor::Side::TopRight, {-66, -62});
    m.SoundButton = RoundButton(row, "SoundButton", {0, 0}, ROUND_COLOR, MenuArt::SPEAKER, &m.SoundIcon);
    m.MusicButton = RoundButton(row, "MusicButton", {-ROW_STEP, 0}, ROUND_COLOR, MenuArt::NOTE, &m.MusicIcon);
    m.LanguageButton = Blocked(Button(row, "LanguageButton", MenuArt::ROUND_BUTTON, {-2 * ROW_STEP, 0}, {ROUND, ROUND},
                                      12, ROUND_COLOR));
    // RoundButton would tint its icon dark brown, so the flag is added here without a tint, and
    // larger (62 instead of 52).
    m.LanguageSprite = Sprite(m.LanguageButton->gameObject(), "LanguageSprite", MenuArt::FLAG_EN, {0, 1}, {62, 62}, 13);
    m.LeaderboardButton = RoundButton(row, "LeaderboardButton", {-3 * ROW_STEP, 0}, ROUND_COLOR, MenuArt::BARS);
    m.HelpButton = GlyphButton(row, "HelpButton", {-4 * ROW_STEP, 0}, ROUND_COLOR, "?");
    // Under the row's right end: beside the others it would meet the top
    // bar's counters on a 4:3 screen.
    m.ControlsButton = GlyphButton(row, "ControlsButton", {0, -ROW_STEP}, ROUND_COLOR, "\u2699");
    // In these three lists the first entry is the picture its sprite was built with above. Change
    // one and the other has to follow.
    m.SoundIcons = {MenuArt::SPEAKER, MenuArt::SPEAKER_OFF};
    m.MusicIcons = {MenuArt::NOTE, MenuArt::NOTE_OFF};
    m.Languages = {MenuArt::FLAG_EN, MenuArt::FLAG_TR};
}

void SideMenu(GameObject* panel, MainMenuHandler& m) {
    GameObject* corner = Anchored(panel, "SideMenu", UiAnchor::Side::TopLeft, {0, -62});
    m.SideMenuButton = Blocked(Button(corner, "SideMenuButton", MenuArt::ROUND_BUTTON, {66, 0}, {ROUND, ROUND}, 12,
                                      SIDE_COLOR));
    Sprite(m.SideMenuButton->gameObject(), "SideMenuIcon", MenuArt::CHEVRON, {3, 0}, {46, 46}, 13);
    // Open, at x 100, the panel brings its buttons to 100 − 34 = 66, straight under the side menu
    // button. Closed, at −35, they lie at −69, and with a half width of 42 their right side ends
    // at −27, outside the screen.
    GameObject* side = Child(corner, "SidePanel", {MainMenuHandler::SidePanelClosedX, 0});
    m.SidePanel = side;
    // Below the button, hidden left of the edge until the panel slides out.
    constexpr float X = -34;
    m.InfoButton = GlyphButton(side, "InfoButton", {X, -ROW_STEP}, SIDE_COLOR, "i");
    m.EveryplayButton = GlyphButton(side, "EveryplayButton", {X, -2 * ROW_STEP}, SIDE_COLOR, "\u25B6");
    m.MoradelButton = GlyphButton(side, "MoradelButton", {X, -3 * ROW_STEP}, SIDE_COLOR, "\u2605");
}

void EdgeButtons(GameObject* panel, MainMenuHandler& m) {
    // A button 320 wide, centred 200 from the right edge, keeps 40 clear of it.
    GameObject* bottomRight = Anchored(panel, "FightCorner", UiAnchor::Side::BottomRight, {-200, 0});
    // Closed at −120, the 118 high button has its top at −61, fully below the screen.
    GameObject* fight = Child(bottomRight, "FightButtonPanel", {0, MainMenuHandler::FightButtonCloseY});
    m.FightButtonPanel = fight;
    m.FightButton = WideButton(fight, "FightButton", {0, 0}, {320, 118}, FIGHT_COLOR, "MenuFight", 56);
    // UpdatePickBanner switches this caption between the next and the fight text, so the label is
    // kept as well as the button. If the lookup fails the reference stays empty, which that method
    // checks for.
    if (Transform* caption = m.FightButton->gameObject()->transform.Find("FightButtonLabel"))
        m.FightButtonLabel = caption->gameObject()->GetComponent<UiLabel>();

    GameObject* bottomLeft = Anchored(panel, "BackCorner", UiAnchor::Side::BottomLeft, {72, 22});
    // The mount stands 22 above the edge, so closed at −80 the button's centre is at −58 and its
    // top at −16, out of sight.
    GameObject* back = Child(bottomLeft, "BackButtonPanel", {0, MainMenuHandler::BackButtonCloseY});
    m.BackButtonPanel = back;
    m.BackButton = Blocked(Button(back, "BackButton", MenuArt::ROUND_BUTTON, {}, {ROUND, ROUND}, 12, SIDE_COLOR));
    GameObject* arrow = Sprite(m.BackButton->gameObject(), "BackIcon", MenuArt::CHEVRON, {-3, 0}, {46, 46}, 13)
                            ->gameObject();
    // The side menu's chevron turned half round, so it points the other way; its 3 unit nudge is
    // mirrored too.
    arrow->transform.SetLocalEulerAngles({0, 0, 180});
}

// Builds the credits and links pop-up under the menu object, beside MainMenuRoot, with a panel of
// its own. The widget depths start again from 1 here because they only count inside that panel.
void InfoPanel(GameObject* menu, MainMenuHandler& m) {
    GameObject* panel = PopUpPanel(menu, "InfoPanelRoot", "InfoPanel", INFO_DEPTH);
    ModalBackdrop(panel, "InfoBackdrop", 0.55f);
    panel->AddComponent<BlackOutColliderCloser>();
    Sprite(panel, "InfoBoard", YesNoArt::BOARD, {0, 10}, {620, 470}, 1);
    Label(panel, "InfoTitle", {0, 196}, {520, 56}, 44, 2, MenuPalette::Gold, 3)->SetKey("InfoTitle");
    auto* info = panel->AddComponent<InfoPanelHandler>();
    // In each pair the first text names the row's object and the second is the key of its caption.
    const char* credits[4][2] = {{"InfoStudio", "InfoStudioText"},
                                 {"InfoPartner", "InfoPartnerText"},
                                 {"InfoArtist", "InfoArtistText"},
                                 {"InfoCode", "InfoCodeText"}};
    for (int i = 0; i < 4; ++i) {
        // Made with Button and not through Blocked, as are the other buttons of this panel: they
        // have to answer while their own panel is the overlay. The rows stand at 124, 72, 20 and
        // −32, so 46 high rows keep a gap of 6.
        UiButton* b = Button(panel, credits[i][0], EndGameArt::ROW, {0, 124 - 52.f * static_cast<float>(i)},
                             {520, 46}, 2, Color::Bytes(70, 84, 140));
        Label(b->gameObject(), std::string(credits[i][0]) + "Label", {}, {500, 40}, 28, 3, Color::White(), 2)
            ->SetKey(credits[i][1]);
        // The row order is the index order in the handler's CreditButtons, so reordering the table
        // also moves the buttons there.
        info->CreditButtons[static_cast<size_t>(i)] = b;
    }
    auto* links = panel->AddComponent<HyperlinkHandler>();
    // Two buttons 250 wide at −135 and 135 leave 20 between them. The lambda captures by reference
    // and is used only inside this function.
    auto link = [&](const char* name, float x, const char* key) {
        UiButton* b = Button(panel, name, EndGameArt::BUTTON, {x, -96}, {250, 64}, 2, GUEST_COLOR);
        Label(b->gameObject(), std::string(name) + "Label", {0, 3}, {216, 38}, 26, 3, Color::White(), 2)->SetKey(key);
        return b;
    };
    links->PrivacyButton = link("PrivacyButton", -135, "InfoPrivacy");
    links->TermsButton = link("TermsButton", 135, "InfoTerms");
    UiButton* close = Button(panel, "InfoCloseButton", EndGameArt::BUTTON, {0, -184}, {260, 76}, 2, PLAY_COLOR);
    Label(close->gameObject(), "InfoCloseLabel", {0, 3}, {220, 46}, 34, 3, Color::White(), 3)->SetKey("InfoClose");
    info->CloseButton = close;
    m.InfoPanel = panel;
    // Hidden last, once the handler holds the panel and all its buttons are wired.
    panel->SetActive(false);
}

/// Whose pick it is, in the top right corner, where the settings buttons
/// stand on the title screen (they are away while the players pick).
void TwoPlayerBanner(GameObject* panel, MainMenuHandler& m) {
    // A banner 440 wide, centred 244 from the edge, keeps a margin of 24. Its depths 30 and 31 lie
    // above the pole and corner buttons, which end at 15.
    GameObject* corner = Anchored(panel, "TwoPlayerBannerAnchor", UiAnchor::Side::TopRight, {-244, -60});
    UiSprite* banner = Sprite(corner, "TwoPlayerBanner", EndGameArt::BUTTON, {}, {440, 72}, 30, TWO_PLAYER_COLOR);
    m.TwoPlayerBannerLabel = Label(banner->gameObject(), "TwoPlayerBannerLabel", {0, 3}, {400, 46}, 30, 31,
                                   Color::White(), 3);
    m.TwoPlayerBanner = banner->gameObject();
    // UpdatePickBanner shows it once a two-player pick is under way.
    banner->gameObject()->SetActive(false);
}

}  // namespace

// Registers the art before anything is built, since the widgets ask for their sprites by name. The
// handler is added before the sections, because each section stores its widgets through it.
MainMenuHandler* Build() {
    MenuArt::Register();
    EndGameArt::Register();
    YesNoArt::Register();
    CurrencyIconArt::Register();
    GameObject* menu = GameObject::Create("MainMenu");
    GameObject* root = Child(menu, "MainMenuRoot");
    root->AddComponent<UiRoot>();
    GameObject* panel = Child(root, "MainMenuPanel");
    panel->AddComponent<UiPanel>()->depth = MENU_DEPTH;
    MenuBackdrop::Build(panel);

    auto* m = menu->AddComponent<MainMenuHandler>();
    m->CharacterSelectionPanelObject = Child(panel, "CharacterSelectionPanel");
    m->EggSelectionPanel = Child(panel, "EggSelectionPanel");
    // The carousel and the egg panel are built into their mounts while these are still active;
    // both are hidden right after, as the menu opens on the title.
    m->CharacterSelectionRef = RaceSelectionLayout::Build(m->CharacterSelectionPanelObject.get(), m->EggSelectionPanel.get());
    m->CharacterSelectionPanelObject->SetActive(false);
    m->EggSelectionPanel->SetActive(false);
    // Has to come before the Apple panel, which hangs from the LoginButtons object created in
    // here.
    PlayPole(panel, *m);
    // Sign in with Apple, under the login buttons' board.
    AppleSignPanel::Build(menu, m->LoginButtons.get(), {0, -262});
    Settings(panel, *m);
    SideMenu(panel, *m);
    EdgeButtons(panel, *m);
    TwoPlayerBanner(panel, *m);
    InfoPanel(menu, *m);
    m->Controls = ControlsPanelLayout::Build(menu);
    // The versus screen the fight button opens, and the unlock announcement.
    VersusLayout::AddTo();
    // The handler reaches the versus screen through this hook. The lambda captures nothing, so no
    // object has to outlive it.
    m->ShowVersusScreen = [] { FightSearcherLink::OpenVersusScreen(); };
    EggUnlockGUIHelper::AddToScene();
    // Its own panel, so the flying coins pass in front of every menu widget.
    m->CoinLayer = Child(root, "CoinLayer");
    m->CoinLayer->AddComponent<UiPanel>()->depth = COIN_DEPTH;
    // The top bar, along the top edge above the menu.
    GameObject* top = Anchored(root, "TopBarAnchor", UiAnchor::Side::Top, {});
    TopBarLayout::Build(top);
    return m;
}

// The check on the name makes a second call do nothing. Nothing is built here: Build runs when the
// scene is loaded, and its returned handler is dropped because the object tree keeps it.
void Register() {
    if (SceneManager::Exists(NAME)) return;
    SceneManager::Register(NAME, BUILD_INDEX, [](Scene&) { Build(); });
}

}  // namespace kav::MainMenuScene
