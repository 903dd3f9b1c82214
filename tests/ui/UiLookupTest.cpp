// Finding a widget by name for a script's `tap @Name`: where a finger would
// touch it, and why it cannot be tapped when it is not there, not seen or
// switched off.

#include "UiFixture.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

using namespace kav;
using Status = UiLookup::Status;

namespace {

// Subscribed by address, so it has to stay alive while the button can still raise clicks.
struct Clicks {
    int n = 0;
    void On(UiButton*) { ++n; }
};

}  // namespace

class UiLookupTest : public UiTest {
protected:
    // Adding the button also leaves a UiCollider on the object, which the tests fetch and switch
    // off on its own. The position is relative to the parent.
    UiButton* Button(const std::string& name, Vector2 at, GameObject* parent = nullptr, Vector2 size = {120, 60}) {
        GameObject* o = Make(name, at, parent);
        auto* s = o->AddComponent<UiSprite>();
        s->size = size;
        return o->AddComponent<UiButton>();
    }
    UiPanel* Panel(const std::string& name, int depth) {
        auto* p = Make(name)->AddComponent<UiPanel>();
        p->depth = depth;
        return p;
    }
    // Placed at the parent's own origin, so a finger on the label's centre also lies on the button
    // behind it.
    UiLabel* Label(const std::string& name, GameObject* parent) {
        auto* l = Make(name, {}, parent)->AddComponent<UiLabel>();
        l->SetText("Play");
        return l;
    }
    // Window pixel of a canvas point on the 1280 x 720 screen: 720/768
    // pixels a unit, origin at the window's centre.
    static Vector2 Pixel(Vector2 canvas) {
        // Worked out here rather than through UiCanvas, so the expected pixels don't depend on the
        // code that the lookup may use. (200, 100) gives 640 + 187.5 = 827.5 and 360 + 93.75 =
        // 453.75.
        const float k = HEIGHT / 768.f;
        return {WIDTH / 2.f + canvas.x * k, HEIGHT / 2.f + canvas.y * k};
    }
};

TEST_F(UiLookupTest, EachWayOfNotBeingTappableIsToldApart) {
    UiButton* play = Button("PlayButton", {200, 100});
    Label("PlayLabel", play->gameObject());

    UiButton* dim = Button("DimButton", {-200, 100});
    dim->SetIsEnabled(false);
    Label("DimLabel", dim->gameObject());
    // Here the button itself stays enabled and only its collider is off, which has to give a
    // different reason from DimButton's.
    Button("LooseCollider", {-200, -100})->gameObject()->GetComponent<UiCollider>()->SetEnabled(false);

    GameObject* closed = Make("ClosedScreen");
    Button("ClosedButton", {0, 0}, closed);
    closed->SetActive(false);

    UiPanel* faded = Panel("FadedScreen", 0);
    faded->alpha = 0;
    Button("FadedButton", {0, 200}, faded->gameObject());

    UiPanel* strip = Panel("Strip", 0);
    strip->clipping = true;
    // The region spans x from -100 to 100, while the button at 500 spans 440 to 560, so none of it
    // is left to touch.
    strip->clipSize = {200, 100};
    Button("CutButton", {500, 0}, strip->gameObject());

    Button("CoveredButton", {-400, -250});
    // CoveredButton has no panel and so counts as depth 0; the dialog at 10 lies above it. The 300
    // x 300 overlay shares its centre and covers it fully, and the overlay's collider takes the
    // finger.
    UiPanel* dialog = Panel("Dialog", 10);
    GameObject* overlay = Make("Overlay", {-400, -250}, dialog->gameObject());
    overlay->AddComponent<UiSprite>()->size = {300, 300};
    overlay->AddComponent<UiCollider>();
    Frames(1);

    struct Case {
        const char* name;
        Status status;
        const char* why;  // part of the reason
    };
    const Case cases[] = {
        {"PlayButton", Status::Found, ""},
        {"PlayLabel", Status::Found, ""},  // a finger on it lands on its button
        {"DimButton", Status::Disabled, "its button is switched off"},
        {"DimLabel", Status::Disabled, "\"DimButton\"'s button is switched off"},
        {"LooseCollider", Status::Disabled, "its collider is switched off"},
        {"ClosedButton", Status::Hidden, "inactive"},
        {"FadedButton", Status::Hidden, "fully transparent"},
        {"CutButton", Status::Hidden, "cut away by its panel"},
        {"CoveredButton", Status::Hidden, "covered by \"Overlay\""},
        {"NoSuchButton", Status::Unknown, "no widget has that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiLookup::Result r = UiLookup::Find(c.name);
        // Compared as text so that a failure prints the status in words.
        EXPECT_EQ(UiLookup::StatusName(r.status), std::string(UiLookup::StatusName(c.status)));
        // An empty expected reason matches at position 0, so this line checks nothing for the
        // Found rows.
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
        // ForTap gives a position only for a tappable widget; otherwise its problem text must
        // begin with the status name, which rfind from position 0 tests.
        TapTarget t = UiLookup::ForTap(c.name);
        EXPECT_EQ(t.screenPosition.has_value(), c.status == Status::Found);
        if (c.status != Status::Found) {
            EXPECT_EQ(t.problem.rfind(UiLookup::StatusName(c.status), 0), 0u) << t.problem;
        }
    }
    const Vector2 centre = Pixel({200, 100});
    for (const char* name : {"PlayButton", "PlayLabel"}) {
        UiLookup::Result r = UiLookup::Find(name);
        EXPECT_NEAR(r.screenPosition.x, centre.x, 1e-3f) << name;
        EXPECT_NEAR(r.screenPosition.y, centre.y, 1e-3f) << name;
    }
    // The reported reasons follow the screen: the dialog closes, the button comes back.
    dialog->gameObject()->SetActive(false);
    EXPECT_EQ(UiLookup::Find("CoveredButton").status, Status::Found);
    dim->SetIsEnabled(true);
    EXPECT_EQ(UiLookup::Find("DimLabel").status, Status::Found);
}

TEST_F(UiLookupTest, OfWidgetsSharingANameTheTappableOneOnTopIsTaken) {
    // Two cards with the same button: the first one's screen is closed.
    GameObject* first = Make("FirstCard");
    Button("BuyButton", {-300, 0}, first);
    // The closed card is made first, so taking the first match by name would pick the wrong
    // button.
    first->SetActive(false);
    UiPanel* second = Panel("SecondCard", 0);
    Button("BuyButton", {300, 0}, second->gameObject());
    // Two live ones: the one drawn over the other wins, wherever it was made.
    UiPanel* top = Panel("Top", 5);
    Button("OkButton", {0, -200}, top->gameObject());
    UiPanel* under = Panel("Under", 1);
    Button("OkButton", {0, 200}, under->gameObject());
    // With none tappable, the nearest to it explains: disabled, not hidden.
    GameObject* gone = Make("Gone");
    Button("BackButton", {0, 0}, gone);
    gone->SetActive(false);
    // The hidden one was made first, yet this one must supply the status.
    Button("BackButton", {-500, 300})->SetIsEnabled(false);
    Frames(1);

    EXPECT_NEAR(UiLookup::Find("BuyButton").screenPosition.x, Pixel({300, 0}).x, 1e-3f);
    EXPECT_NEAR(UiLookup::Find("OkButton").screenPosition.y, Pixel({0, -200}).y, 1e-3f);
    EXPECT_EQ(UiLookup::Find("BackButton").status, Status::Disabled);
}

TEST_F(UiLookupTest, AScriptedTapByNameClicksTheButtonAndADisabledOneStopsTheScript) {
    Clicks play, dim;
    UiButton* playButton = Button("PlayButton", {200, 100});
    playButton->onClick.Subscribe(&play, &Clicks::On);
    UiButton* dimButton = Button("DimButton", {-200, 100});
    dimButton->onClick.Subscribe(&dim, &Clicks::On);
    dimButton->SetIsEnabled(false);
    // The script passes each @ name through this function when the tap is due, and either taps the
    // position it returns or fails with its problem text.
    input.SetNameResolver(&UiLookup::ForTap);
    ASSERT_TRUE(input.Parse("0.1 tap @PlayButton\n0.3 tap @DimButton\n0.5 tap @PlayButton\n"));

    // Long enough for the press at 0.1 s and its release, but short of the second tap at 0.3 s.
    RunFor(0.2f);
    EXPECT_EQ(play.n, 1);
    EXPECT_FALSE(input.failed());
    // Runs on to 0.6 s, past the tap at 0.5 s. That tap would click PlayButton again, so a count
    // still at 1 proves the failure ended the script rather than skipping one line.
    RunFor(0.4f);
    EXPECT_EQ(dim.n, 0);
    EXPECT_EQ(play.n, 1) << "the script stopped at the disabled button";
    ASSERT_TRUE(input.failed());
    EXPECT_NE(input.failure().find("@DimButton: it is disabled (its button is switched off)"), std::string::npos)
        << input.failure();
}
