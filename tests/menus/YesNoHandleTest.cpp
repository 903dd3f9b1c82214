// The question dialog as the game shows it: added to every scene, driven by
// widget name through the fight harness, its exit countdown on the harness's
// fake wall clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/TutorialManager.h"
#include "menus/YesNoHandle.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "store/StorePalette.h"

namespace kav::test {
namespace {

// Kept outside the fixture because RecordClickFrame is a plain function and can capture nothing. 0
// stands for no click yet; SetUp puts it back before each test.
unsigned clickedAt = 0;
void RecordClickFrame(UiButton*) { clickedAt = Time::frameCount; }
int behindClicks = 0;
void CountBehindClick(UiButton*) { ++behindClicks; }

// Gives each test a fresh harness with the Sandbox scene loaded and collects the dialog's answers.
// Tests ask with Remember(), tap by widget name and compare the whole answers vector, so a second
// answer fails a test just as a wrong one does.
class QuestionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        clickedAt = 0;
        behindClicks = 0;
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        ASSERT_NE(dialog(), nullptr) << "the scene has no question dialog";
    }
    void TearDown() override {
        // Both are static and outlive the harness. A ShowDisconnectText left true would make the
        // dialog of the next scene loaded open with the disconnect message, and a mode left at
        // Endless would take the countdown out of later exit questions.
        YesNoHandle::ShowDisconnectText = false;
        MatchManager::CurrentGameMode = MatchManager::GameType::Single;
        h.reset();
    }

    // Looked up on every call instead of kept, because loading a scene again brings another
    // dialog. SetUp has checked that it is not null, so the tests use it directly.
    static YesNoHandle* dialog() { return Singleton<YesNoHandle>::TryInstance(); }
    static std::string Question() { return dialog()->QuestionLabel->text(); }
    // Whether a player sees the widget of that name (a label or picture:
    // under the dialog's backdrop, though no finger may take it).
    static bool Shows(const char* name) {
        const UiLookup::Result r = UiLookup::Find(name);
        // No widget gives false just as a hidden one does; an empty reason means that nothing
        // hides it.
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }
    // Taps a widget by name and runs the frames of the press and the answer.
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(4);
    }
    // The handler keeps the fixture's address and appends, so answers holds the replies in order.
    // TearDown destroys the harness while answers still exists.
    YesNoHandle::Handler Remember() {
        return [this](bool yes) { answers.push_back(yes); };
    }
    // The exit countdown's number, after the blank line.
    static int CountdownShown() {
        const std::string text = Question();
        const auto at = text.rfind("\n\n");
        // For a text ending in a blank line and 60, the +2 skips both line breaks and stoi gives
        // 60. Without a blank line the result is -100, which cannot be mistaken for a countdown
        // reading; rfind takes the last blank line, so one inside the question does no harm.
        return at == std::string::npos ? -100 : std::stoi(text.substr(at + 2));
    }

    std::unique_ptr<FightHarness> h;
    std::vector<bool> answers;
};

TEST_F(QuestionDialog, AQuestionShowsItsTextAndAnswersOneFrameAfterThePress) {
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FALSE(dialog()->IsShowing());
    dialog()->AskQuestion("Leave now?", Remember());
    h->Frame();
    EXPECT_TRUE(YesNoHandle::PopUpActive);
    EXPECT_EQ(Question(), "Leave now?");
    EXPECT_TRUE(Shows("YesButton"));
    EXPECT_TRUE(Shows("NoButton"));
    EXPECT_FALSE(Shows("PriceLabel")) << "the price line shows only when a price is set";

    dialog()->YesButton->onClick.Subscribe(&RecordClickFrame);
    h->input().TapNamed("YesButton");
    unsigned answeredAt = 0;
    ASSERT_TRUE(h->RunUntil([&] {
        if (!answers.empty() && answeredAt == 0) answeredAt = Time::frameCount;
        return !answers.empty();
    }, 1));
    ASSERT_NE(clickedAt, 0u);
    EXPECT_EQ(answeredAt, clickedAt + 1) << "the answer comes the frame after the press";
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FALSE(dialog()->IsShowing());

    dialog()->AskQuestion("Again?", Remember());
    Tap("NoButton");
    // The first true stays in front, so this also shows that the first question's handler is not
    // called again.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(QuestionDialog, APressedButtonDarkensAndSinksUntilTheFingerLifts) {
    dialog()->AskQuestion("Sure?", Remember());
    h->Frame();
    UiButton* yes = dialog()->YesButton.get();
    const Color idle = dialog()->YesButton->gameObject()->GetComponent<UiSprite>()->color;
    const Vector2 at = UiLookup::Find("YesButton").screenPosition;
    // Find gives pixels while Down takes fractions of the screen: pixel 640 of a width of 1280
    // goes in as 0.5.
    h->input().Down(at.x / h->options().screenWidth, at.y / h->options().screenHeight);
    h->Frames(2);
    const Color pressed = yes->gameObject()->GetComponent<UiSprite>()->color;
    EXPECT_LT(pressed.g, idle.g * 0.9f);
    EXPECT_LT(yes->gameObject()->transform.localScale().x, 1.f);
    EXPECT_TRUE(answers.empty()) << "answered while the finger is still down";
    h->input().Up();
    h->Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(yes->gameObject()->transform.localScale().x, 1.f);
}

TEST_F(QuestionDialog, NothingBehindTheDialogTakesATap) {
    // A button of some screen under the dialog, at the middle of the canvas.
    GameObject* screen = GameObject::Create("SomeScreen");
    screen->AddComponent<UiRoot>();
    GameObject* behind = GameObject::Create("BehindButton", &screen->transform);
    behind->AddComponent<UiSprite>()->size = {300, 300};
    behind->AddComponent<UiButton>()->onClick.Subscribe(&CountBehindClick);
    h->Frame();

    dialog()->AskQuestion("Sure?", Remember());
    h->Frame();
    // The lookup counts a covered button as hidden, so the taps below go by position: one at the
    // centre, over the button, and one near a corner. Neither may reach the button or answer the
    // question.
    EXPECT_EQ(UiLookup::Find("BehindButton").status, UiLookup::Status::Hidden);
    h->input().Tap(0.5f, 0.5f);
    h->input().Tap(0.05f, 0.95f);
    h->Frames(6);
    EXPECT_EQ(behindClicks, 0) << "a tap went through the dialog";
    EXPECT_TRUE(answers.empty());

    Tap("NoButton");
    ASSERT_EQ(answers, std::vector<bool>{false});
    // The control: this tap lands on the button once the dialog is gone, so the zero above is the
    // dialog's doing and not a button that could never be hit.
    h->input().Tap(0.5f, 0.5f);
    h->Frames(3);
    EXPECT_EQ(behindClicks, 1) << "the same tap with the dialog gone";
}

TEST_F(QuestionDialog, JustOkShowsOneCentredOkButton) {
    // The last argument asks for the single button: No disappears, Yes reads Ok and sits at x 0
    // instead of x 75.
    dialog()->AskQuestion("Well done", Remember(), nullptr, 0, true);
    h->Frame();
    EXPECT_FALSE(Shows("NoButton"));
    EXPECT_EQ(dialog()->YesButtonLabel->text(), Localization::Get("Ok"));
    EXPECT_EQ(dialog()->YesButton->gameObject()->transform.localPosition(), (Vector3{0, -205, 0}));
    Tap("YesButton");
    EXPECT_EQ(answers, std::vector<bool>{true});

    dialog()->AskQuestion("Sure?", Remember());
    h->Frame();
    EXPECT_TRUE(Shows("NoButton"));
    EXPECT_EQ(dialog()->YesButtonLabel->text(), Localization::Get("Yes"));
    EXPECT_EQ(dialog()->YesButton->gameObject()->transform.localPosition(), (Vector3{75, -205, 0}));
}

TEST_F(QuestionDialog, ACardSitsBesideTheQuestionByItsPlacementCode) {
    struct Case {
        int code;
        float scale;
        Vector3 at;
    };
    // Codes 0, 1 and 2 each set their own scale and place. 9 stands for a code the dialog has no
    // placement for: the card keeps the scale 0.5 and the position 11, 22 given below.
    const Case cases[] = {
        {0, 1, {0, 0, 0}}, {1, 0.57f, {107, 126, 0}}, {2, 1.07f, {0, -8.85f, 0}}, {9, 0.5f, {11, 22, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("placement " + std::to_string(c.code));
        GameObject* card = GameObject::Create("SomeCard");
        card->transform.SetLocalScale({0.5f, 0.5f, 0.5f});
        card->transform.SetLocalPosition({11, 22, 0});
        card->transform.SetLocalEulerAngles({0, 0, 30});
        dialog()->AskQuestion("Card?", Remember(), card, c.code);
        EXPECT_EQ(card->transform.parent(), &dialog()->GameCardPlace->transform);
        EXPECT_EQ(card->transform.localEulerAngles(), (Vector3{0, 0, 0}));
        EXPECT_FLOAT_EQ(card->transform.localScale().x, c.scale);
        EXPECT_EQ(card->transform.localPosition(), c.at);
        EXPECT_EQ(dialog()->YesNoParent->transform.localPosition().x, YesNoHandle::MainXWithCard);
    }
    dialog()->AskQuestion("No card", Remember());
    EXPECT_EQ(dialog()->YesNoParent->transform.localPosition().x, YesNoHandle::MainXWithOutCard);
    h->Frame();
    EXPECT_EQ(dialog()->GameCardPlace->transform.childCount(), 0) << "a replaced question's card stays behind";
}

TEST_F(QuestionDialog, SetPriceShowsTheAmountInTheStoreColourWithItsIcon) {
    dialog()->AskQuestion("Cool it?", Remember());
    dialog()->SetPrice(5, true);
    h->Frame();
    EXPECT_TRUE(Shows("PriceLabel"));
    EXPECT_EQ(dialog()->PriceLabel->text(), "5");
    EXPECT_EQ(dialog()->PriceLabel->color, StorePalette::EnergyFontColor);
    EXPECT_EQ(dialog()->PriceSprite->textureName, "01IconEnergy");
    EXPECT_TRUE(Shows("PriceSprite"));

    // Changes the price of the open question; the checks follow without a frame, so label and icon
    // must be set inside the call.
    dialog()->SetPrice(250, false);
    EXPECT_EQ(dialog()->PriceLabel->text(), "250");
    EXPECT_EQ(dialog()->PriceLabel->color, StorePalette::GoldFontColor);
    EXPECT_EQ(dialog()->PriceSprite->textureName, "01IconCoin");

    dialog()->AskQuestion("Next", Remember());
    h->Frame();
    EXPECT_FALSE(Shows("PriceLabel")) << "a new question starts without a price";
}

TEST_F(QuestionDialog, AHandlerThatAsksTheNextQuestionKeepsIt) {
    GameObject* secondCard = nullptr;
    // The next question is asked from inside the first one's answer. Any clean-up of the first
    // that ran afterwards on the dialog's current state would close the second and destroy its
    // card.
    dialog()->AskQuestion("First", [&](bool) {
        secondCard = GameObject::Create("SecondCard");
        dialog()->AskQuestion("Second", Remember(), secondCard, 0);
    });
    Tap("YesButton");
    ASSERT_NE(secondCard, nullptr);
    // A Ref tests false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> card(secondCard);
    h->Frames(2);
    EXPECT_TRUE(YesNoHandle::PopUpActive);
    EXPECT_TRUE(dialog()->IsShowing());
    EXPECT_EQ(Question(), "Second");
    EXPECT_TRUE(card) << "the first question's clean-up destroyed the second's card";
    Tap("NoButton");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(card);
}

TEST_F(QuestionDialog, CancellingClearsTheQuestionItsCardAndItsCountdown) {
    Ref<GameObject> card(GameObject::Create("SomeCard"));
    dialog()->AskQuestion("Buy?", Remember(), card.get(), 0);
    dialog()->CancelAllQuestions();
    h->Frames(2);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FALSE(dialog()->IsShowing());
    EXPECT_FALSE(card);

    dialog()->AskExitGameQuestion(Remember());
    dialog()->CancelAllQuestions();
    // Seventy seconds run past the countdown's sixty, so one that survived the cancel would have
    // answered true and set ShowDisconnectText.
    for (int s = 0; s < 70; ++s) {
        h->clock().Advance(1);
        h->Frame();
    }
    EXPECT_TRUE(answers.empty()) << "a cancelled question was answered";
    EXPECT_FALSE(YesNoHandle::ShowDisconnectText);
}

TEST_F(QuestionDialog, TheExitQuestionCountsDownFromSixtyAndAnswersLeaveOnce) {
    dialog()->AskExitGameQuestion(Remember());
    std::vector<int> readings{CountdownShown()};
    EXPECT_EQ(Question().substr(0, Question().rfind("\n\n")), Localization::Get("ExitMatch"));
    for (int s = 0; s < 75; ++s) {
        h->clock().Advance(1);
        h->Frame();
        // Only changes are stored, so a skipped number or one that comes back shows as a
        // difference. The label has to keep its final 0 for the rest of the 75 steps; without the
        // blank line -100 would be added.
        if (CountdownShown() != readings.back()) readings.push_back(CountdownShown());
    }
    std::vector<int> expected;
    for (int s = 60; s >= 0; --s) expected.push_back(s);
    EXPECT_EQ(readings, expected);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the countdown answers leave once, and stops";
    EXPECT_TRUE(YesNoHandle::ShowDisconnectText);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FALSE(dialog()->IsShowing());

    // The next scene's dialog tells the player why they left.
    ASSERT_TRUE(h->Load("Sandbox"));
    // The new dialog clears the flag as it shows the message, so it is not carried into a later
    // scene.
    EXPECT_FALSE(YesNoHandle::ShowDisconnectText);
    EXPECT_TRUE(YesNoHandle::PopUpActive);
    EXPECT_EQ(Question(), Localization::Get("SigleOpponentLeft"));
    EXPECT_FALSE(Shows("NoButton"));
    Tap("YesButton");
    EXPECT_FALSE(YesNoHandle::PopUpActive);
}

TEST_F(QuestionDialog, TheCountdownRunsAboutOnceARealSecondWhileTheMatchIsSlowedForIt) {
    // Slows game time so far that five real seconds are only 0.01 s of it; a countdown on scaled
    // time would still read 60.
    Time::timeScale = 0.002f;
    dialog()->AskExitGameQuestion(Remember());
    // 300 frames, which at sixty a second are 5 s of wall clock: 60 falls to 55, with one either
    // way for where a tick lands.
    for (int f = 0; f < 60 * 5; ++f) {
        h->clock().Advance(h->options().frameTime);
        h->Frame();
    }
    EXPECT_NEAR(CountdownShown(), 55, 1);
    EXPECT_TRUE(answers.empty());
}

TEST_F(QuestionDialog, AnsweringTheExitQuestionStopsItsCountdown) {
    dialog()->AskExitGameQuestion(Remember());
    for (int s = 0; s < 10; ++s) {
        h->clock().Advance(1);
        h->Frame();
    }
    EXPECT_EQ(CountdownShown(), 50);
    Tap("NoButton");
    // Ten seconds are used, so 70 more would pass the end if the countdown still ran and add a
    // true.
    for (int s = 0; s < 70; ++s) {
        h->clock().Advance(1);
        h->Frame();
    }
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(YesNoHandle::ShowDisconnectText);
}

TEST_F(QuestionDialog, NoCountdownInTheTutorialOrTheEndlessRun) {
    struct Case {
        const char* name;
        bool tutorial;
        const char* key;
        bool justOk;
    };
    // The tutorial has its own text and only an Ok button; the endless run keeps the usual text
    // and both buttons.
    for (const Case& c : {Case{"tutorial", true, "AfterTutorialExit", true}, Case{"endless", false, "ExitMatch", false}}) {
        SCOPED_TRACE(c.name);
        answers.clear();
        TutorialManager::TutorialInAction = c.tutorial;
        MatchManager::CurrentGameMode = c.tutorial ? MatchManager::GameType::Single : MatchManager::GameType::Endless;
        dialog()->AskExitGameQuestion(Remember());
        h->Frame();
        // The whole text is compared, so a countdown added after a blank line would fail here.
        EXPECT_EQ(Question(), Localization::Get(c.key));
        EXPECT_EQ(Shows("NoButton"), !c.justOk);
        for (int s = 0; s < 70; ++s) {
            h->clock().Advance(1);
            h->Frame();
        }
        EXPECT_TRUE(answers.empty());
        Tap("YesButton");
        EXPECT_EQ(answers, std::vector<bool>{true});
        // TearDown does not reset this static flag, so it is cleared here.
        TutorialManager::TutorialInAction = false;
    }
}

TEST_F(QuestionDialog, BuyingAnEggAsksWithItsCardAndPlaysThePurchaseSoundOnYes) {
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    ASSERT_NE(catalogue, nullptr);
    EggGuyData& egg = catalogue->EggRace[0].GuyList[1];
    ASSERT_FALSE(egg.isBought());
    UserManager::SetGoldCount(egg.Price);
    std::optional<bool> bought;

    EggTypeManager::BuyEggCard(&egg, true, [&bought](bool b) { bought = b; });
    h->Frame();
    EXPECT_NE(Question().find(std::to_string(egg.Price)), std::string::npos) << Question();
    EXPECT_TRUE(Shows("EggPicture"));
    EXPECT_TRUE(Shows("CardName"));
    Tap("NoButton");
    // An empty optional does not equal false, so this also shows that the callback ran.
    EXPECT_EQ(bought, false);
    EXPECT_EQ(UserManager::GoldCount(), egg.Price);
    EXPECT_FALSE(dialog()->PurchaseSound->isPlaying());

    bought.reset();
    EggTypeManager::BuyEggCard(&egg, true, [&bought](bool b) { bought = b; });
    Tap("YesButton");
    EXPECT_EQ(bought, true);
    EXPECT_TRUE(egg.isBought());
    EXPECT_EQ(UserManager::GoldCount(), 0);
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &egg);
    EXPECT_TRUE(dialog()->PurchaseSound->isPlaying());
    EXPECT_FALSE(Shows("EggPicture")) << "the card outlived its question";
}

TEST_F(QuestionDialog, BuyingARaceAsksWithItsPortraitAndGoldShortOpensTheGoldPage) {
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    EggRaceData& race = catalogue->EggRace[1];
    ASSERT_GT(race.Price, 0);
    UserManager::SetGoldCount(race.Price - 1);
    std::optional<bool> bought;
    EggTypeManager::BuyEggRace(&race, true, [&bought](bool b) { bought = b; });
    // No frame has run, so the refusal comes from inside BuyEggRace, without a question.
    EXPECT_EQ(bought, false);
    EXPECT_FALSE(YesNoHandle::PopUpActive) << "asked although the gold is short";
    EXPECT_TRUE(Log::CapturedContains("gold page opens (1 gold short)")) << "the store was not asked for the gold page";

    UserManager::SetGoldCount(race.Price);
    EggTypeManager::BuyEggRace(&race, true, [&bought](bool b) { bought = b; });
    h->Frame();
    EXPECT_TRUE(Shows("RacePortrait"));
    // Ties the portrait to its place in the card: child 0 of the holder is the card, and child 1
    // of the card the portrait.
    EXPECT_EQ(dialog()->GameCardPlace->transform.GetChild(0)->GetChild(1)->gameObject()->name, "RacePortrait");
    Tap("YesButton");
    EXPECT_EQ(bought, true);
    EXPECT_TRUE(race.isBought());
    EXPECT_EQ(UserManager::ChoosenEggGuy(), &race.GuyList.front());
}

}  // namespace
}  // namespace kav::test
