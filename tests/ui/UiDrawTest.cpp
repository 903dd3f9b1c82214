// What the interface draws: order by panel and widget depth, alpha through
// the hierarchy, clipping, anchors, labels, fills and textures.

#include "UiFixture.h"

#include "core/Localization.h"
#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTexture.h"

using namespace kav;

namespace {

// Lists the last frame's draw records in drawing order. Call it after Frames(), or it shows an
// earlier frame; widgets that were culled or hidden have no record.
std::vector<std::string> DrawnNames() {
    std::vector<std::string> names;
    for (const UiDrawRecord& r : UiSystem::lastDrawn()) names.push_back(r.name);
    return names;
}

}  // namespace

// Panel depth decides first, so the 100 on Loose counts for nothing against the other panels: its
// own group sits at 0, below Back at 1 and Front at 5. C and D tie at the default depth and keep
// the order they were made in, while B (1) comes before A (2) although A is older.
TEST_F(UiTest, PanelsDrawByDepthThenWidgetsByDepthThenByCreation) {
    GameObject* front = Make("Front");
    front->AddComponent<UiPanel>()->depth = 5;
    GameObject* back = Make("Back");
    back->AddComponent<UiPanel>()->depth = 1;
    Make("A", {}, front)->AddComponent<UiSprite>()->depth = 2;
    Make("B", {}, front)->AddComponent<UiSprite>()->depth = 1;
    Make("C", {}, back)->AddComponent<UiSprite>();
    Make("D", {}, back)->AddComponent<UiSprite>();
    Make("Loose")->AddComponent<UiSprite>()->depth = 100;  // no panel: depth 0 of its own
    Frames(1);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Loose", "C", "D", "B", "A"}));
}

// A widget's drawn alpha is its own times that of each parent widget and the panel: 0.5 * 0.5 *
// 0.8 = 0.2 for the child, 0.5 * 0.5 = 0.25 for the parent. A widget whose result is zero gets no
// draw record at all.
TEST_F(UiTest, AlphaMultipliesDownTheTreeAndHiddenWidgetsAreNotDrawn) {
    GameObject* group = Make("Group");
    auto* panel = group->AddComponent<UiPanel>();
    panel->alpha = 0.5f;
    auto* parent = Make("Parent", {}, group)->AddComponent<UiSprite>();
    parent->color = Color(1, 0, 0, 0.5f);
    GameObject* childObject = Make("Child", {}, parent->gameObject());
    auto* child = childObject->AddComponent<UiSprite>();
    child->color = Color(0, 1, 0, 0.8f);
    Frames(1);
    ASSERT_NE(UiSystem::FindDrawn("Child"), nullptr);
    EXPECT_NEAR(UiSystem::FindDrawn("Child")->color.a, 0.5f * 0.5f * 0.8f, 1e-5f);
    EXPECT_NEAR(UiSystem::FindDrawn("Parent")->color.a, 0.25f, 1e-5f);
    EXPECT_TRUE(child->isVisible());

    panel->alpha = 0;  // the whole group faded out
    Frames(1);
    EXPECT_EQ(UiSystem::FindDrawn("Child"), nullptr);
    EXPECT_FALSE(child->isVisible());

    panel->alpha = 1;
    // Only the child is switched off, so the parent must still be drawn.
    childObject->SetActive(false);
    Frames(1);
    EXPECT_EQ(UiSystem::FindDrawn("Child"), nullptr);
    EXPECT_NE(UiSystem::FindDrawn("Parent"), nullptr);
    // The child is made active again first, so that only the zero scale can explain why it is
    // missing from the next frame.
    childObject->SetActive(true);
    child->transform().SetLocalScale({0, 0, 1});  // shrunk to nothing
    Frames(1);
    EXPECT_EQ(UiSystem::FindDrawn("Child"), nullptr);
}

// The clip region is centred on the panel, here x from -100 to 100. Inside spans -25 to 25 and is
// whole, Cut spans 75 to 125 and loses its right half, Away starts at 375 and is culled. Two quads
// of two triangles each make the 4 expected.
TEST_F(UiTest, ClippingPanelCutsItsWidgetsAndCullsWhatIsOutside) {
    GameObject* list = Make("List");
    auto* panel = list->AddComponent<UiPanel>();
    panel->clipping = true;
    panel->clipSize = {200, 100};
    auto* inside = Make("Inside", {0, 0}, list)->AddComponent<UiSprite>();
    inside->size = {50, 50};
    auto* cut = Make("Cut", {100, 0}, list)->AddComponent<UiSprite>();  // half over the right edge
    cut->size = {50, 50};
    auto* away = Make("Away", {400, 0}, list)->AddComponent<UiSprite>();
    away->size = {50, 50};
    Frames(1);
    EXPECT_TRUE(inside->isVisible());
    EXPECT_TRUE(cut->isVisible());
    EXPECT_FALSE(away->isVisible());
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Inside", "Cut"}));
    EXPECT_EQ(backend.lastFrameStats().triangles, 4);  // the cut quad is still a quad

    // Moving the panel with its clip offset the other way keeps the region
    // on screen: the far sprite comes into view.
    list->transform.SetLocalPosition({-400, 0, 0});
    // The region's centre is the panel position plus this offset: -400 + 400 = 0. The widgets do
    // move with the panel, so Away goes from 400 to 0, while Inside lands at -400 and Cut at -300,
    // both outside.
    panel->clipOffset = {400, 0};
    Frames(1);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Away"}));
    EXPECT_NEAR(UiSystem::FindDrawn("Away")->center.x, 0, 1e-3f);
}

// An anchor places its object at the chosen corner plus the offset in canvas units, so on 1280 x
// 720 the clock sits at 682.67 - 60 across and 384 - 50 up. The position is worked out during a
// frame, so run one before reading it.
TEST_F(UiTest, AnchorsHoldCornersOnAnyWindowShape) {
    GameObject* o = Make("Clock");
    auto* anchor = o->AddComponent<UiAnchor>();
    anchor->side = UiAnchor::Side::TopRight;
    anchor->offset = {-60, -50};
    Frames(1);
    EXPECT_NEAR(o->transform.position().x, 1365.333f / 2 - 60, 0.01f);
    EXPECT_NEAR(o->transform.position().y, 384 - 50, 0.01f);

    // A 4:3 window: the same corner, nearer the centre.
    backend.Shutdown();
    // Only the backend gets the new size; the test doesn't touch UiCanvas. The clock reaches 512 -
    // 60 = 452 only if the next frame carries the new window shape through to the anchor.
    BackendConfig config;
    config.width = 1024;
    config.height = 768;
    backend.Init(config);
    Frames(1);
    EXPECT_NEAR(o->transform.position().x, 512 - 60, 0.01f);

    // Anchored to a widget: the child sits on the container's left edge.
    auto* frame = Make("Frame", {100, 0})->AddComponent<UiSprite>();
    frame->size = {300, 40};
    GameObject* tip = Make("Tip");
    auto* a2 = tip->AddComponent<UiAnchor>();
    a2->container = frame;
    a2->side = UiAnchor::Side::Left;
    // Counted in fractions of the container's size, unlike offset: 0.5 of the frame's 300 is 150.
    // The frame's left edge is 100 - 150 = -50.
    a2->relativeOffset = {0.5f, 0};
    Frames(1);
    EXPECT_NEAR(tip->transform.position().x, 100, 0.01f);  // left edge −50, plus half the width
}

TEST_F(UiTest, LabelsShowTranslatedTextsAndScaleWithoutNewFontSizes) {
    std::map<std::string, std::string> table = {{"Head Block", "Kafa Bloğu"}};
    // An unknown key comes back unchanged, so a missing translation shows the key itself. The
    // lambda refers to the local table, which is why the translator is cleared before the test
    // ends.
    UiLabel::SetTranslator([&](std::string_view key) {
        auto it = table.find(std::string(key));
        return it == table.end() ? std::string(key) : it->second;
    });
    auto* label = Make("Caption")->AddComponent<UiLabel>();
    label->fontSize = 40;
    label->SetKey("Head Block");
    auto* plain = Make("Plain", {0, -100})->AddComponent<UiLabel>();
    plain->SetText("07");
    Frames(1);
    EXPECT_TRUE(backend.DrewText("Kafa Bloğu"));
    EXPECT_TRUE(backend.DrewText("07"));
    ASSERT_NE(UiSystem::FindDrawn("Caption"), nullptr);
    EXPECT_EQ(UiSystem::FindDrawn("Caption")->text, "Kafa Bloğu");
    EXPECT_GT(label->size.x, 0);  // fitted to its text

    table["Head Block"] = "Head Block";  // the language changed
    // Changing the table alone tells the labels nothing; this call makes keyed labels look their
    // text up again.
    UiLabel::RefreshTranslations();
    // The font size is rounded to whole pixels before the object's scale is applied: 40 * 0.9375 =
    // 37.5 becomes 38, then half of that, 19, is drawn. Rounding after scaling would give 18.75
    // rounded to 19 as well, so the expected value spells out the steps.
    label->transform().SetLocalScale({0.5f, 0.5f, 1});
    Frames(1);
    ASSERT_FALSE(backend.lastFrameTexts().empty());
    const auto& drawn = backend.lastFrameTexts().front();
    EXPECT_EQ(drawn.text, "Head Block");
    // Set at 40 × 0.9375 px and drawn at half that.
    EXPECT_NEAR(drawn.fontSize, std::round(40 * 0.9375f) * 0.5f, 1e-3f);
    UiLabel::SetTranslator(nullptr);
}

// The texts are read straight after each switch with no frame in between, so the refresh has to
// happen inside SetLanguage, through the subscribed event.
TEST_F(UiTest, KeyedLabelsFollowALanguageSwitch) {
    Localization::LoadText("key,English,Turkish\nPerfect,Perfect,Kusursuz\n", "test table");
    Localization::SetLanguage(Localization::Language::English);
    UiLabel::SetTranslator([](std::string_view key) { return Localization::Get(key); });
    // As the game wires them (GameContent): labels look again when the language changes.
    Localization::LanguageChanged.Subscribe(&UiLabel::RefreshTranslations);
    auto* label = Make("Caption")->AddComponent<UiLabel>();
    label->SetKey("Perfect");
    GameObject* hidden = Make("Hidden");
    auto* later = Make("Later", {}, hidden)->AddComponent<UiLabel>();
    later->SetKey("Perfect");
    // Hidden before the switch, so this label has to pick up the new language on activation
    // instead.
    hidden->SetActive(false);
    Localization::SetLanguage(Localization::Language::Turkish);
    EXPECT_EQ(label->text(), "Kusursuz");
    hidden->SetActive(true);  // a label hidden during the switch catches up when shown
    EXPECT_EQ(later->text(), "Kusursuz");
    Localization::SetLanguage(Localization::Language::English);
    EXPECT_EQ(label->text(), "Perfect");
    // The event and the translator are static and outlive this test, so both are unhooked before
    // the table is cleared.
    Localization::LanguageChanged.Unsubscribe(&UiLabel::RefreshTranslations);
    UiLabel::SetTranslator(nullptr);
    Localization::Clear();
}

TEST_F(UiTest, FilledSpritesShowTheirPart) {
    auto* bar = Make("Bar")->AddComponent<UiSprite>();
    bar->size = {200, 20};
    bar->fillDirection = UiSprite::FillDirection::Horizontal;
    bar->fillAmount = 0.25f;
    auto* clock = Make("Clock", {0, 200})->AddComponent<UiSprite>();
    clock->size = {100, 100};
    clock->fillDirection = UiSprite::FillDirection::Radial360;
    clock->fillAmount = 0.5f;
    Frames(1);
    EXPECT_NEAR(UiSystem::FindDrawn("Bar")->fill, 0.25f, 1e-6f);
    EXPECT_NEAR(UiSystem::FindDrawn("Clock")->fill, 0.5f, 1e-6f);
    // Half a pie: from twelve through the corners at 45 and 135 to six o'clock.
    EXPECT_EQ(backend.lastFrameStats().triangles, 2 + 3);

    // With nothing filled the clock adds no triangles, so the 2 expected below are the bar's
    // single quad.
    clock->fillAmount = 0;
    bar->fillAmount = 2;  // clamped
    Frames(1);
    EXPECT_NEAR(UiSystem::FindDrawn("Bar")->fill, 1.f, 1e-6f);
    EXPECT_EQ(backend.lastFrameStats().triangles, 2);
}

TEST_F(UiTest, TexturesComeFromRegisteredArtByName) {
    int painted = 0;
    // The factory runs when the art is first needed. The counter shows that asking for the size
    // and drawing three frames share one painted image.
    Resources::Register<RgbaImage>("test/disc", [&] {
        ++painted;
        auto image = std::make_shared<RgbaImage>(64, 32);
        ProceduralTexture::DrawCircle(*image, {0.5f, 0.5f}, 0.2f, 0.02f, Color::White());
        return image;
    });
    auto* picture = Make("Picture")->AddComponent<UiTexture>();
    picture->textureName = "test/disc";
    EXPECT_EQ(picture->TexturePixelSize(), Vector2(64, 32));  // known before any drawing
    // Sets the widget's size to the picture's pixel size taken as canvas units, hence 64 x 32 even
    // though the screen scale is 0.9375.
    picture->MakePixelPerfect();
    auto* missing = Make("Missing")->AddComponent<UiSprite>();
    missing->textureName = "test/none";
    // Several frames, so that repainting or a repeated report would show in the counts.
    Frames(3);
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(backend.IsValid(backend.FindTexture("test/disc")));
    EXPECT_EQ(UiSystem::FindDrawn("Picture")->size, Vector2(64, 32));
    EXPECT_EQ(UiSystem::FindDrawn("Picture")->texture, "test/disc");
    // An unknown picture is drawn plain and reported once, not every frame.
    EXPECT_NE(UiSystem::FindDrawn("Missing"), nullptr);
    int reports = 0;
    // Each captured line that mentions the name adds 1, since the comparison yields a bool.
    for (const std::string& line : Log::Captured()) reports += line.find("test/none") != std::string::npos;
    EXPECT_EQ(reports, 1);
}
