/*
 * Runs the background music and the player's music and sound switches. The first manager to wake
 * registers itself; the static switches go through it or, without one, straight to the stored
 * settings. Each loaded scene may change the clip, depending on its name and the scene before it,
 * and then both switches are applied again, which starts or stops the player.
 */
#include "services/MusicManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"

namespace kav {

Ref<MusicManager> MusicManager::instance;

bool MusicManager::StoredMusicOn() { return Prefs::Plain().GetInt(PLAY_MUSIC_KEY, 1) == 1; }

bool MusicManager::StoredSoundOn() { return Prefs::Plain().GetInt(PLAY_SOUND_KEY, 1) == 1; }

// Without a manager the choice is applied and stored here, and a manager that starts later reads
// it in Start.
void MusicManager::SwitchSound(bool On) {
    if (MusicManager* manager = instance.get()) return manager->SetSoundOn(On);
    Audio::SetMasterVolume(On ? 1.f : 0.f);
    Prefs::Plain().SetInt(PLAY_SOUND_KEY, On ? 1 : 0);
    Prefs::Plain().Save();
}

void MusicManager::SwitchMusic(bool On) {
    if (MusicManager* manager = instance.get()) return manager->SetMusicOn(On);
    Prefs::Plain().SetInt(PLAY_MUSIC_KEY, On ? 1 : 0);
    Prefs::Plain().Save();
}

bool MusicManager::InStartScene() {
    const Scene* scene = SceneManager::GetActiveScene();
    return scene && scene->buildIndex() == 0;
}

bool MusicManager::IsPlaying() const {
    const AudioSource* player = player_.get();
    return player && player->isPlaying();
}

void MusicManager::Awake() {
    // A second manager never sets isInstance_, so its Start and OnDestroy do nothing and the first
    // one stays registered.
    if (instance.get()) {
        GameObject::Destroy(this);
        return;
    }
    instance = Ref<MusicManager>(this);
    isInstance_ = true;
    player_ = Ref<AudioSource>(gameObject()->GetComponent<AudioSource>());
    if (AudioSource* player = player_.get()) player->loop = true;
    else Log::Error("AudioSource is not here !");
}

void MusicManager::Start() {
    if (!isInstance_) return;
    SceneManager::sceneLoaded.Subscribe(this, &MusicManager::HandleSceneLoaded);
    // The clip is set before SetMusicOn, which may start the player.
    SetMusic(IntroMusic);
    SetSoundOn(StoredSoundOn());
    SetMusicOn(StoredMusicOn());
    initDone = true;
}

void MusicManager::OnDestroy() {
    if (!isInstance_) return;
    SceneManager::sceneLoaded.Unsubscribe(this, &MusicManager::HandleSceneLoaded);
    if (instance.get() == this) instance.reset();
}

void MusicManager::SetSoundOn(bool On) {
    IsSoundOn = On;
    Audio::SetMasterVolume(On ? 1.f : 0.f);
    Prefs::Plain().SetInt(PLAY_SOUND_KEY, On ? 1 : 0);
    Prefs::Plain().Save();
}

// In the scene with build index 0 the player is stopped even when music is on; IsMusicOn and the
// stored setting keep the choice for later scenes.
void MusicManager::SetMusicOn(bool On) {
    IsMusicOn = On;
    if (AudioSource* player = player_.get()) {
        if (On && !InStartScene()) player->Play();
        else player->Stop();
    }
    Prefs::Plain().SetInt(PLAY_MUSIC_KEY, On ? 1 : 0);
    Prefs::Plain().Save();
}

// IsMusicOn is left alone, so a later scene load can start the music again.
void MusicManager::StopMusicForVersus() {
    if (AudioSource* player = player_.get()) player->Stop();
}

void MusicManager::PlayEndGameMusic() {
    SetMusic(IntroMusic);
    // The end of a match is heard: the intro starts over at once rather
    // than waiting for the next scene.
    if (AudioSource* player = player_.get(); player && IsMusicOn) player->Play();
}

// An empty name keeps the current clip, because SetMusic ignores it. Farm followed by menu gives
// AfterMatchMenuMusic; a menu reached from a scene other than farm or ice changes nothing.
std::string MusicManager::MusicForScene(const std::string& sceneName) const {
    if (sceneName == MENU_SCENE)
        return LastSceneName == FARM_SCENE || LastSceneName == ICE_SCENE ? AfterMatchMenuMusic : std::string();
    if (sceneName == FARM_SCENE) return SceneFarmMusic;
    if (sceneName == ICE_SCENE) return SceneIceMusic;
    return {};
}

void MusicManager::SetMusic(const std::string& clipName) {
    if (clipName.empty() || clipName == currentMusic_) return;
    currentMusic_ = clipName;
    if (AudioSource* player = player_.get()) player->SetClip(clipName);
}

void MusicManager::HandleSceneLoaded(std::string sceneName) {
    SetMusic(MusicForScene(sceneName));
    SetSoundOn(IsSoundOn);
    SetMusicOn(IsMusicOn);
    // Updated last, because MusicForScene needs the scene that came before this one.
    LastSceneName = sceneName;
}

}  // namespace kav
