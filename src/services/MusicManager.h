#pragma once
// MusicManager: the background music of each scene and the player's music
// and sound switches.
//
// It plays through the AudioSource on its own object (the long-lived
// managers' object; "AudioSource is not here !" is logged when there is
// none), looping. The pieces, by scene:
//   start                      IntroMusic
//   "GameScene01" (the farm)   SceneFarmMusic
//   "GameScene02" (the ice)    SceneIceMusic
//   "MainMenu01" after a fight AfterMatchMenuMusic (from the loading scene
//                              the intro goes on)
//   any other scene            the piece goes on
// On every scene load both switches are applied again, so the music starts
// afresh with the scene. The versus screen stops the music
// (StopMusicForVersus); the end-of-match screen plays the intro again
// (PlayEndGameMusic).
//
// Switches, in the plain store, 1 on and 0 off, absent = on:
//   "PlaySound"  the master volume is 1 or 0;
//   "PlayMusic"  the music plays (never while the start scene, index 0, is
//                loaded: it waits for the next scene) or is stopped.
// Each change is stored and the store saved at once (the main menu's icons
// read the stored switches).
//
// One for the whole process: the first manager stays; a later one removes
// itself. Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;

class MusicManager : public Behaviour {
public:
    static constexpr const char* PLAY_MUSIC_KEY = "PlayMusic";
    static constexpr const char* PLAY_SOUND_KEY = "PlaySound";
    static constexpr const char* MENU_SCENE = "MainMenu01";
    static constexpr const char* FARM_SCENE = "GameScene01";
    static constexpr const char* ICE_SCENE = "GameScene02";

    /// The live manager, or none.
    static Ref<MusicManager> instance;

    /// The stored switches (absent = on); usable with no manager alive.
    static bool StoredMusicOn();
    static bool StoredSoundOn();
    /// The menu's switches: the live manager's SetSoundOn / SetMusicOn; with
    /// no manager alive, the stored switch (and, for sound, the master
    /// volume) alone.
    static void SwitchSound(bool On);
    static void SwitchMusic(bool On);

    bool IsMusicOn = true;
    bool IsSoundOn = true;
    /// Clip names under assets/sounds.
    std::string IntroMusic = "music/menu";
    std::string AfterMatchMenuMusic = "music/after_match";
    std::string SceneFarmMusic = "music/fight_farm";
    std::string SceneIceMusic = "music/fight_ice";
    /// The scene loaded last (empty before the first load).
    std::string LastSceneName;
    bool initDone = false;

    void SetMusicOn(bool On);
    void SetSoundOn(bool On);
    void StopMusicForVersus();
    /// The intro again, from its start (when the music is on).
    void PlayEndGameMusic();

    /// The clip the music player holds now ("" for none).
    const std::string& CurrentMusic() const { return currentMusic_; }
    /// The music player is sounding.
    bool IsPlaying() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleSceneLoaded(std::string sceneName);
    void SetMusic(const std::string& clipName);
    /// The music piece a load of `sceneName` brings ("" = keep the current one).
    std::string MusicForScene(const std::string& sceneName) const;
    static bool InStartScene();

    Ref<AudioSource> player_;
    std::string currentMusic_;
    bool isInstance_ = false;
};

}  // namespace kav
