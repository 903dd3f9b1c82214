// The interface's sounds as the game sets them up: a click for every button
// but a silent one, and the chime of a pop-up each time it comes up (not when
// it is built).

#include "fight/FightHarness.h"

#include "menus/YesNoHandle.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/ui/UiButton.h"
#include "services/PlaySoundOnInterface.h"

namespace kav::test {
namespace {

int Started(const std::string& clip) {
    auto* backend = dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
    if (!backend) ADD_FAILURE() << "the harness plays on the headless back end";
    return backend ? backend->StartedCount(Audio::Clip(clip)) : -1;
}

TEST(InterfaceSounds, EveryButtonClicksButASilentOne) {
    FightHarness h;
    ASSERT_TRUE(h.Load("Sandbox"));
    ASSERT_FALSE(UiButton::clickSound.empty());
    auto* button = GameObject::Create("Plain")->AddComponent<UiButton>();
    auto* quiet = GameObject::Create("Quiet")->AddComponent<UiButton>();
    quiet->silent = true;
    const int before = Started(UiButton::clickSound);
    button->OnUiClick();
    h.Frame();  // one sound of a clip a frame: each click below has a frame of its own
    quiet->OnUiClick();
    h.Frame();
    EXPECT_EQ(Started(UiButton::clickSound), before + 1);
    button->OnUiClick();
    EXPECT_EQ(Started(UiButton::clickSound), before + 2);
    // A switched-off button takes no click and makes no sound.
    button->SetIsEnabled(false);
    h.Frame();
    button->OnUiClick();
    EXPECT_EQ(Started(UiButton::clickSound), before + 2);
}

TEST(InterfaceSounds, ThePopUpChimesEachTimeItComesUp) {
    FightHarness h;
    ASSERT_TRUE(h.Load("Sandbox"));
    YesNoHandle* dialog = Singleton<YesNoHandle>::TryInstance();
    ASSERT_NE(dialog, nullptr);
    h.Frame();
    EXPECT_EQ(Started(PlaySoundOnInterface::POPUP_SOUND), 0) << "built hidden, silent";
    dialog->AskQuestion("Leave now?", [](bool) {});
    h.Frame();
    EXPECT_EQ(Started(PlaySoundOnInterface::POPUP_SOUND), 1);
    dialog->CancelAllQuestions();
    h.Frame();
    dialog->AskQuestion("Really?", [](bool) {});
    h.Frame();
    EXPECT_EQ(Started(PlaySoundOnInterface::POPUP_SOUND), 2);
}

}  // namespace
}  // namespace kav::test
