#pragma once
// FightTextController: the fight's announcer, one per arena scene. It shows
// big pictures (round number, fight start, time-out, knock-out), a short
// text line for hits and special moments (praise, taunts, head block, first
// crack, perfect, super power) and plays the matching voices: the Turkish
// set when the language in use is Turkish, the English set otherwise. Every
// round call, the fight call and the time-out have a voice in each language
// (…TR); the text-and-voice lists hold texts as they are shown (their content
// takes them from the localisation table, FightTextContent).
//
// Other fight objects reach it through Singleton<FightTextController>. It
// listens to the hub (MatchStarted → ShowFight, HitToOpponent → praise,
// HitToUser → taunt, AssKick → perfect) from its start until it is
// destroyed; its delayed calls go with it.
//
// Widgets: `FightTestLabel` (the text line, hidden while not showing) and
// `FightTextSprite` (the picture, hidden while not showing) are interface
// widgets; `StaticFightQuad` is a textured quad standing in the arena.
// Pictures are texture names (TextureLookup); voices are clip names
// (Audio::Clip), played on `voiceSource` as its clip, so a voice that is
// still speaking holds back praise and taunts.
//
// Shake strengths are in SHAKE_UNIT virtual pixels (0.04 shakes the text
// line by about 15 pixels).

#include "core/RaceTypes.h"
#include "fight/announcer/TextVoicePair.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace kav {

class AudioSource;
class UiLabel;
class UiTexture;

class FightTextController : public Behaviour {
public:
    static constexpr float TextAppearDuration = 0.4f;
    static constexpr float TextDisappearDuration = 0.2f;
    /// Virtual pixels per unit of shake strength (half the canvas height).
    static constexpr float SHAKE_UNIT = 384.f;
    static constexpr float ROUND_PICTURE_DELAY = 0.5f;
    static constexpr float ROUND_PICTURE_DURATION = 2.f;
    static constexpr float TIMEOUT_DURATION = 5.f;
    static constexpr float KO_DURATION = 5.f;
    /// Localisation keys of the texts the announcer builds itself (each
    /// shown followed by "!").
    static constexpr const char* HEAD_BLOCK_KEY = "Head Block";
    static constexpr const char* FIRST_CRACK_KEY = "First Crack";
    static constexpr const char* PERFECT_KEY = "Perfect";

    // ---- content, set by the scene ----
    std::string Round1Texture, Round2Texture, FinalRoundTexture, TimeOutTexture, KoTexture;
    Ref<GameObject> StaticFightQuad;
    /// The quad's position is an offset from the fight camera, which carries
    /// it from the announcer's start (the camera follows the eggs).
    bool StaticFightQuadOnCamera = false;
    std::string SoundRound1, SoundRound1TR, SoundRound2, SoundRound2TR, SoundRoundFinal, SoundRoundFinalTR;
    std::string SoundFight, SoundFightTR, SoundTimeout, SoundTimeoutTR;
    std::string SoundKO, SoundKOTR, SoundPerfect, SoundPerfectTR, FirstCrackEN, FirstCrackTR;
    std::vector<std::string> HeadBlock, HeadBlockTR;
    std::vector<TextVoicePair> ComboTextPairList;     ///< praise, English
    std::vector<TextVoicePair> ComboTextPairListBad;  ///< taunts, English
    std::vector<TextVoicePair> ComboTextPairListTR;   ///< Turkish, both
    std::vector<TextVoicePair> SuperPowerSoundsEnglish, SuperPowerSoundsTurkish;  ///< by RaceTypes
    Color GoodTextColor = Color::Bytes(120, 255, 120);
    Color BadTextColor = Color::Bytes(255, 90, 80);
    /// Hits of this damage or less get no praise or taunt.
    float MinDamageToShowText = 0;
    Ref<UiLabel> FightTestLabel;
    Ref<UiTexture> FightTextSprite;
    Ref<AudioSource> voiceSource;

    // ---- own state ----
    /// The text line's colour when the scene started.
    Color DefaultTextColor = Color::White();
    int lastHeadBlockVoiceIndex = 0;

    // ---- called by the fight ----
    void ShowTimeout();
    void ShowKo();
    void ShowFirstCrack(bool isUser);
    void ShowHeadBlock();
    /// The power's caption for 3 s, replacing whatever text is up and the
    /// fight-start picture: good colour when the player's egg fired it, bad
    /// when the computer's did (it once followed the player's immunity, which
    /// coloured the computer's caption good while the player's power ran).
    void ShowSuperPowerText(RaceTypes Race, bool firedByPlayer);
    // ---- hub handlers ----
    void ShowFight();
    void ShowRandomComboTextByHealth(float damage);
    void ShowRandomBADComboTextByHealth(float damage);
    void HandleAssKick();

    /// The text line: shows `text` for `duration` seconds unless a text is
    /// showing. TextColor 0 the default colour, negative bad, positive good.
    void ShowCustomText(const std::string& text, float duration, bool overridePreviousText, int TextColor);
    void ShowComboTextHelper(const std::string& text, float duration);
    /// A picture for `duration` seconds, then `callback` (may be empty).
    void ShowTexture(const std::string& picture, float duration, bool shake, std::function<void()> callback);

    bool IsTextShowing() const;
    bool IsPictureShowing() const;
    /// The language in use is Turkish.
    static bool UsesTurkish();

    /// The fight-start picture's height in the view, as a fraction of the
    /// camera's half-height above its centre: between the eggs and the HUD's
    /// bars at every zoom.
    static constexpr float FIGHT_QUAD_VIEW_HEIGHT = 0.25f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowRoundStart();
    void ShowHitText(float damage, bool praise);
    void HideText();
    void PlayVoice(const std::string& clip);
    void HideFightQuad();

    bool subscribed_ = false;
    Vector3 textHome_{}, textScale_{1, 1, 1}, pictureHome_{}, quadScale_{1, 1, 1};
    std::function<void()> pictureCallback_;
};

}  // namespace kav
