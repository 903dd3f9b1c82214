// The music manager as the game makes it (on the long-lived managers'
// object): the piece of each scene, the switches kept in the plain store, the
// start scene that stays silent, the versus screen's stop and the end
// screen's music.

#include "fight/FightHarness.h"

#include "menus/LoadingScene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"
#include "services/MusicManager.h"

namespace kav::test {
namespace {

MusicManager& Music() {
    MusicManager* m = MusicManager::instance.get();
    if (!m) ADD_FAILURE() << "no music manager";
    return *m;
}

void LoadAndSettle(FightHarness& h, const std::string& scene) {
    ASSERT_TRUE(SceneManager::LoadScene(scene)) << scene;
    h.Frames(2);
}

TEST(MusicManagerScenes, EachSceneBringsItsPieceAndTheMenuAfterAFightItsOwn) {
    struct Step {
        const char* scene;
        const char* music;
    };
    FightHarness h;
    h.Frame();
    const MusicManager& m = Music();
    // From the loading scene the menu keeps the intro; after an arena it
    // plays the after-match piece; a scene with no piece of its own keeps
    // the one playing.
    for (Step s : {Step{"LoadingFromMenuToGame", "music/menu"}, Step{"MainMenu01", "music/menu"},
                   Step{"GameScene01", "music/fight_farm"}, Step{"MainMenu01", "music/after_match"},
                   Step{"GameScene02", "music/fight_ice"}, Step{"Sandbox", "music/fight_ice"}}) {
        SCOPED_TRACE(s.scene);
        LoadAndSettle(h, s.scene);
        EXPECT_EQ(m.CurrentMusic(), s.music);
        EXPECT_TRUE(m.IsPlaying());
        EXPECT_EQ(m.LastSceneName, s.scene);
    }
}

TEST(MusicManagerSwitches, SoundOffSilencesEverythingAndHoldsFromTheStart) {
    FightHarness h;
    // As stored by an earlier run.
    Prefs::Plain().SetInt(MusicManager::PLAY_SOUND_KEY, 0);
    h.Frame();
    EXPECT_FALSE(Music().IsSoundOn);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.f);
    Music().SetSoundOn(true);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.f);
    EXPECT_EQ(Prefs::Plain().GetInt(MusicManager::PLAY_SOUND_KEY, 0), 1);
    EXPECT_FALSE(Prefs::Plain().IsDirty());
}

TEST(MusicManagerSwitches, MusicOffStopsItAndASceneLoadDoesNotBringItBack) {
    FightHarness h;
    h.Frame();
    LoadAndSettle(h, "GameScene01");
    ASSERT_TRUE(Music().IsPlaying());
    Music().SetMusicOn(false);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Prefs::Plain().GetInt(MusicManager::PLAY_MUSIC_KEY, 1), 0);
    LoadAndSettle(h, "MainMenu01");
    EXPECT_FALSE(Music().IsPlaying());
    Music().SetMusicOn(true);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST(MusicManagerSwitches, MusicSwitchedOnInTheStartSceneWaitsForTheNextScene) {
    FightHarness h;
    h.Frame();
    // The start scene moves on to the loading scene as soon as it runs: the
    // switch is tried while it is still the scene loaded.
    ASSERT_TRUE(SceneManager::LoadScene(LoadingScene::START_SCENE));
    h.Frame();
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    Music().SetMusicOn(true);
    EXPECT_FALSE(Music().IsPlaying());
    LoadAndSettle(h, "GameScene02");
    EXPECT_TRUE(Music().IsPlaying());
}

TEST(MusicManagerFight, TheVersusScreenStopsTheMusicAndTheEndScreenPlaysTheIntro) {
    FightHarness h;
    h.Frame();
    LoadAndSettle(h, "GameScene01");
    Music().StopMusicForVersus();
    EXPECT_FALSE(Music().IsPlaying());
    Music().PlayEndGameMusic();
    EXPECT_EQ(Music().CurrentMusic(), "music/menu");
    EXPECT_TRUE(Music().IsPlaying());
    // With the music off the end screen stays quiet.
    Music().SetMusicOn(false);
    Music().PlayEndGameMusic();
    EXPECT_FALSE(Music().IsPlaying());
}

TEST(MusicManagerFight, TheEndOfAMatchPlaysTheIntroAsItsScreenComesUp) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_EQ(Music().CurrentMusic(), "music/fight_farm");
    h.opponent()->SetReducedHealth(0);
    Ref<GameManager> first(h.fight());
    ASSERT_TRUE(h.RunUntil([&] { return !first && h.fight() && GameManager::GameInProgress; }, 15));
    auto* backend = dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
    ASSERT_NE(backend, nullptr);
    const int introStarts = backend->StartedCount(Audio::Clip("music/menu"));
    h.opponent()->SetReducedHealth(0);
    ASSERT_TRUE(h.RunUntil([] { return MatchManager::isGameEnd && Music().CurrentMusic() == "music/menu"; }, 10));
    // Heard, not only chosen: the intro starts over.
    EXPECT_EQ(backend->StartedCount(Audio::Clip("music/menu")), introStarts + 1);
    EXPECT_TRUE(Music().IsPlaying());
}

}  // namespace
}  // namespace kav::test
