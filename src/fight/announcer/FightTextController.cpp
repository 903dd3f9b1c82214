/*
 * Runs the announcer's four outputs: a voice source, one text line, one picture widget and the
 * fight-start quad. Awake records their home positions, scales and colour before hiding them, and
 * later animations start from or return to those values. Start subscribes to the game events and
 * schedules the round picture; timed Invokes and tweens then put each item away again. The label's
 * active state and the voice source's isPlaying serve as busy flags, to which hit texts give way,
 * while first-crack and super power texts replace what is showing. ShowTexture and ShowFight
 * cancel their own leftover timers and tweens first, since these would hide the new picture early.
 */
#include "fight/announcer/FightTextController.h"

#include "core/GameEventManager.h"
#include "core/Localization.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiTexture.h"

#include <algorithm>

namespace kav {

namespace {
// The text durations count from the moment the text starts to grow, so its appearing is included.
constexpr float PRAISE_DURATION = 1.f;
constexpr float HEAD_BLOCK_DURATION = 1.f;
constexpr float FIRST_CRACK_DURATION = 1.5f;
constexpr float PERFECT_DURATION = 1.f;
constexpr float SUPER_POWER_DURATION = 3.f;
// The fade begins at 2, while the quad is still growing, and both end at 3 (2 + 1), the moment
// HideFightQuad is due.
constexpr float FIGHT_GROW_DURATION = 3.f;
constexpr float FIGHT_FADE_DELAY = 2.f;
constexpr float FIGHT_FADE_DURATION = 1.f;
constexpr float TEXT_SHAKE = 0.04f;
constexpr float PICTURE_SHAKE = 0.02f;
}  // namespace

// Asked at each use, so the next voice follows a language change; every language but Turkish gets
// the English clips.
bool FightTextController::UsesTurkish() { return Localization::CurrentLanguage() == Localization::Language::Turkish; }

// Must run before anything is shown: the show methods set scales to zero and shake positions,
// after which the original values could no longer be read from the objects.
void FightTextController::Awake() {
    if (UiLabel* label = FightTestLabel.get()) {
        DefaultTextColor = label->color;
        textHome_ = label->transform().localPosition();
        textScale_ = label->transform().localScale();
        label->gameObject()->SetActive(false);
    }
    if (UiTexture* picture = FightTextSprite.get()) {
        pictureHome_ = picture->transform().localPosition();
        picture->gameObject()->SetActive(false);
    }
    if (GameObject* quad = StaticFightQuad.get()) {
        quadScale_ = quad->transform.localScale();
        quad->SetActive(false);
    }
}

void FightTextController::Start() {
    if (GameObject* quad = StaticFightQuad.get(); quad && StaticFightQuadOnCamera) {
        if (Camera* cam = Camera::main()) {
            // The offset read under the old parent is written back under the camera, so the same
            // numbers now count from the camera.
            Vector3 offset = quad->transform.localPosition();
            quad->transform.SetParent(&cam->transform(), false);
            quad->transform.SetLocalPosition(offset);
        }
    }
    GameEventManager::MatchStarted.Subscribe(this, &FightTextController::ShowFight);
    GameEventManager::HitToOpponent.Subscribe(this, &FightTextController::ShowRandomComboTextByHealth);
    GameEventManager::HitToUser.Subscribe(this, &FightTextController::ShowRandomBADComboTextByHealth);
    GameEventManager::AssKick.Subscribe(this, &FightTextController::HandleAssKick);
    // Lets OnDestroy skip unsubscribing when the object is destroyed before Start has run.
    subscribed_ = true;
    if (MatchManager::CurrentGameMode != MatchManager::GameType::Endless)
        Invoke("ShowRoundStart", ROUND_PICTURE_DELAY, [this] { ShowRoundStart(); });
}

// The picture rides with the camera, which zooms as the eggs move apart: it
// is kept at the same place in the view, over the eggs' heads.
void FightTextController::LateUpdate() {
    GameObject* quad = StaticFightQuad.get();
    if (!quad || !StaticFightQuadOnCamera || !quad->activeSelf()) return;
    Camera* cam = Camera::main();
    // The height below is measured from the camera, so it makes sense only while the quad is that
    // camera's child.
    if (!cam || quad->transform.parent() != &cam->transform()) return;
    Vector3 p = quad->transform.localPosition();
    // orthographicSize is half the view's height, so y is a fixed share of it: when the
    // half-height goes from 4 to 8, y doubles too.
    const float y = FIGHT_QUAD_VIEW_HEIGHT * cam->orthographicSize;
    if (p.y != y) quad->transform.SetLocalPosition({p.x, y, p.z});
}

void FightTextController::OnDestroy() {
    // Drops every pending Invoke at once; their lambdas use this object.
    CancelInvoke();
    if (!subscribed_) return;
    GameEventManager::MatchStarted.Unsubscribe(this, &FightTextController::ShowFight);
    GameEventManager::HitToOpponent.Unsubscribe(this, &FightTextController::ShowRandomComboTextByHealth);
    GameEventManager::HitToUser.Unsubscribe(this, &FightTextController::ShowRandomBADComboTextByHealth);
    GameEventManager::AssKick.Unsubscribe(this, &FightTextController::HandleAssKick);
    subscribed_ = false;
}

// ---- voices ----

void FightTextController::PlayVoice(const std::string& clip) {
    // A clip name left out of the voices file is normal and passes silently; only a missing source
    // is worth a warning.
    if (clip.empty()) return;
    AudioSource* source = voiceSource.get();
    if (!source) {
        Log::Warn("FightTextController has no voice source; \"{}\" not played", clip);
        return;
    }
    // As the source's own clip, so isPlaying tells that the announcer speaks.
    source->SetClip(clip);
    source->Play();
}

// ---- the text line ----

bool FightTextController::IsTextShowing() const {
    UiLabel* label = FightTestLabel.get();
    return label && label->gameObject()->activeSelf();
}

void FightTextController::HideText() {
    // Without this, hiding early would leave the old timer to cut the next text short: a head
    // block text (1 long) replaced after 0.6 by a first crack (1.5 long) would vanish at 1.0
    // instead of 2.1.
    CancelInvoke("HideText");
    UiLabel* label = FightTestLabel.get();
    if (!label) return;
    GameObject* o = label->gameObject();
    Tweens::Kill(o);
    // Killing a shake can leave the label off its place, so its home position is restored.
    o->transform.SetLocalPosition(textHome_);
    o->SetActive(false);
}

void FightTextController::ShowComboTextHelper(const std::string& text, float duration) {
    UiLabel* label = FightTestLabel.get();
    // A text already showing wins and the new one is dropped; to replace it, callers go through
    // ShowCustomText with the override.
    if (!label || IsTextShowing()) return;
    GameObject* o = label->gameObject();
    label->SetText(text);
    Tweens::Kill(o);
    o->transform.SetLocalPosition(textHome_);
    o->transform.SetLocalScale({0, 0, textScale_.z});
    o->SetActive(true);
    Tweens::Scale(o, textScale_, TextAppearDuration).SetEase(Ease::OutBack);
    // The shake stops at the latest TextDisappearDuration before the end; for a text shorter than
    // that the value is not positive and there is no shake.
    const float shake = std::min(TextAppearDuration, duration - TextDisappearDuration);
    if (shake > 0) Tweens::ShakePosition(o, shake, {TEXT_SHAKE * SHAKE_UNIT, TEXT_SHAKE * SHAKE_UNIT, 0});
    Invoke("HideText", duration, [this] { HideText(); });
}

// The sign of `TextColor` picks the colour: 0 default, negative bad, positive good. It is applied
// before the helper can decline the text, so callers that pass no override check IsTextShowing
// first.
void FightTextController::ShowCustomText(const std::string& text, float duration, bool overridePreviousText,
                                         int TextColor) {
    if (UiLabel* label = FightTestLabel.get())
        label->color = TextColor == 0 ? DefaultTextColor : TextColor < 0 ? BadTextColor : GoodTextColor;
    // Has to come before the helper, which declines while the label is active.
    if (overridePreviousText) HideText();
    ShowComboTextHelper(text, duration);
}

// ---- pictures ----

bool FightTextController::IsPictureShowing() const {
    // Stays true while the picture shrinks, until the shrink's completion deactivates it.
    UiTexture* picture = FightTextSprite.get();
    return picture && picture->gameObject()->activeSelf();
}

void FightTextController::ShowTexture(const std::string& pictureName, float duration, bool shake,
                                      std::function<void()> callback) {
    UiTexture* picture = FightTextSprite.get();
    if (!picture) {
        Log::Warn("FightTextController has no picture widget; {} not shown", pictureName);
        // The callback runs at once when there is nothing to show, so a caller waiting for the
        // picture still goes on.
        if (callback) callback();
        return;
    }
    GameObject* o = picture->gameObject();
    Tweens::Kill(o);
    CancelInvoke("ShrinkPicture");
    o->transform.SetLocalPosition(pictureHome_);
    picture->textureName = pictureName;
    // Nobody sees the picture in a headless run: its size (which would paint
    // the lettering to measure it) is not needed there.
    Vector2 px = Application::headless ? Vector2{2, 2} : picture->TexturePixelSize();
    // Only a warning: the timers and the callback run as usual for an empty picture.
    if (px.x <= 0 || px.y <= 0) Log::Warn("Announcer picture {} has no pixels", pictureName);
    // A picture taller than wide is shown lying down.
    o->transform.SetLocalEulerAngles({0, 0, px.y > px.x ? 90.f : 0.f});
    // Matches the start of the growing tween, so the previous picture's size is not seen first.
    picture->size = {1, 1};
    o->SetActive(true);
    // There is one slot, so a picture shown over another also replaces its waiting callback.
    pictureCallback_ = std::move(callback);

    // The tweens and the Invoke may run after the widget is gone, so they hold a Ref and check it
    // each time.
    Ref<UiTexture> ref(picture);
    auto setSize = [ref](Vector3 s) {
        if (UiTexture* p = ref.get()) p->size = {s.x, s.y};
    };
    // The full size is half the picture's pixels: 600 × 200 becomes 300 × 100.
    Tweens::Value(o, Vector3{1, 1, 0}, Vector3{px.x * 0.5f, px.y * 0.5f, 0}, TextAppearDuration, setSize)
        .SetEase(Ease::OutQuad);
    // The shrink takes TextDisappearDuration and starts that much early, so the picture is gone at
    // `duration`. For a shorter `duration` the shrink starts with no delay.
    const float hold = duration - TextDisappearDuration;
    if (shake && hold > 0) Tweens::ShakePosition(o, hold, {PICTURE_SHAKE * SHAKE_UNIT, PICTURE_SHAKE * SHAKE_UNIT, 0});
    Ref<FightTextController> self(this);
    Invoke("ShrinkPicture", std::max(0.f, hold), [this, ref, setSize, self] {
        UiTexture* p = ref.get();
        if (!p) return;
        // Shrinks from the size reached so far, so there is no jump if growing was not finished.
        Vector3 from{p->size.x, p->size.y, 0};
        Tweens::Value(p->gameObject(), from, Vector3{0, 0, 0}, TextDisappearDuration, setSize)
            .SetEase(Ease::InQuad)
            .OnComplete([ref, self] {
                if (UiTexture* done = ref.get()) done->gameObject()->SetActive(false);
                FightTextController* me = self.get();
                if (!me) return;
                // The slot is emptied before the call, so a callback that shows another picture
                // can store a new callback without it being wiped afterwards.
                auto cb = std::move(me->pictureCallback_);
                me->pictureCallback_ = nullptr;
                if (cb) cb();
            });
    });
}

// Without a MatchManager this counts as round 1. Any number other than 2 or 3 shows the round 1
// picture, and only rounds 1 to 3 have a voice.
void FightTextController::ShowRoundStart() {
    const MatchManager* match = MatchManager::Instance.get();
    const int round = match ? match->RoundCount : 1;
    const bool tr = UsesTurkish();
    std::string picture = round == 2 ? Round2Texture : round == 3 ? FinalRoundTexture : Round1Texture;
    ShowTexture(picture, ROUND_PICTURE_DURATION, false, nullptr);
    if (round == 1) PlayVoice(tr ? SoundRound1TR : SoundRound1);
    else if (round == 2) PlayVoice(tr ? SoundRound2TR : SoundRound2);
    else if (round == 3) PlayVoice(tr ? SoundRoundFinalTR : SoundRoundFinal);
}

// ---- the fight start quad ----

void FightTextController::ShowFight() {
    PlayVoice(UsesTurkish() ? SoundFightTR : SoundFight);
    GameObject* quad = StaticFightQuad.get();
    if (!quad) return;
    CancelInvoke("FadeFightQuad");
    CancelInvoke("HideFightQuad");
    Tweens::Kill(quad);
    auto* renderer = quad->GetComponent<MeshRenderer>();
    // The last fade leaves the alpha at 0, so a repeated start would otherwise grow an invisible
    // quad.
    if (renderer) renderer->material().color.a = 1;
    quad->transform.SetLocalScale({0, 0, quadScale_.z});
    quad->SetActive(true);
    Tweens::Scale(quad, quadScale_, FIGHT_GROW_DURATION).SetEase(Ease::OutQuad);
    Ref<MeshRenderer> rref(renderer);
    Invoke("FadeFightQuad", FIGHT_FADE_DELAY, [quad, rref] {
        Tweens::Value(quad, 1.f, 0.f, FIGHT_FADE_DURATION, [rref](float a) {
            if (MeshRenderer* r = rref.get()) r->material().color.a = a;
        }).SetEase(Ease::Linear);
    });
    Invoke("HideFightQuad", FIGHT_FADE_DELAY + FIGHT_FADE_DURATION, [this] { HideFightQuad(); });
}

void FightTextController::HideFightQuad() {
    if (GameObject* quad = StaticFightQuad.get()) quad->SetActive(false);
}

// ---- round end ----

void FightTextController::ShowTimeout() {
    ShowTexture(TimeOutTexture, TIMEOUT_DURATION, false, nullptr);
    PlayVoice(UsesTurkish() ? SoundTimeoutTR : SoundTimeout);
}

void FightTextController::ShowKo() {
    ShowTexture(KoTexture, KO_DURATION, true, nullptr);
    PlayVoice(UsesTurkish() ? SoundKOTR : SoundKO);
}

// ---- hits ----

void FightTextController::ShowRandomComboTextByHealth(float damage) { ShowHitText(damage, true); }

void FightTextController::ShowRandomBADComboTextByHealth(float damage) { ShowHitText(damage, false); }

void FightTextController::ShowHitText(float damage, bool praise) {
    // The round's first hit: the player's has just been announced as the
    // first crack; the computer's passes silently.
    if (GameManager* gm = Singleton<GameManager>::Instance(); gm && gm->CheckFirstHit(praise)) return;
    // Written as a negation so that a damage that is not a number is turned away too. The
    // first-hit check comes earlier, so it also sees hits too light for a text.
    if (!(damage > MinDamageToShowText)) return;
    // PlayVoice replaces the source's clip, so a hit voice would cut off an announcement in
    // progress.
    if (AudioSource* source = voiceSource.get(); source && source->isPlaying()) return;
    if (!GameManager::GameInProgress || IsTextShowing()) return;
    if (UiLabel* label = FightTestLabel.get()) label->color = praise ? GoodTextColor : BadTextColor;
    // Turkish has a single list for both sides; there only the colour tells praise from mockery.
    const std::vector<TextVoicePair>& list = UsesTurkish() ? ComboTextPairListTR : praise ? ComboTextPairList : ComboTextPairListBad;
    // An empty list offers no valid index for the random pick below.
    if (list.empty()) return;
    const TextVoicePair& pair = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    ShowComboTextHelper(pair.Text, PRAISE_DURATION);
    PlayVoice(pair.Sound);
}

void FightTextController::ShowHeadBlock() {
    if (IsTextShowing()) return;
    ShowCustomText(Localization::Get(HEAD_BLOCK_KEY) + "!", HEAD_BLOCK_DURATION, false, 0);
    const std::vector<std::string>& voices = UsesTurkish() ? HeadBlockTR : HeadBlock;
    if (voices.empty()) return;
    // The two languages' lists may differ in length, so an index kept from the other one is
    // brought back to 0 when it does not fit.
    if (lastHeadBlockVoiceIndex < 0 || lastHeadBlockVoiceIndex >= static_cast<int>(voices.size())) lastHeadBlockVoiceIndex = 0;
    PlayVoice(voices[static_cast<size_t>(lastHeadBlockVoiceIndex)]);
    // Voices take turns: with three of them the order is 0, 1, 2, 0. A head block that comes while
    // a text is showing does not advance it.
    lastHeadBlockVoiceIndex = (lastHeadBlockVoiceIndex + 1) % static_cast<int>(voices.size());
}

void FightTextController::ShowFirstCrack(bool isUser) {
    PlayVoice(UsesTurkish() ? FirstCrackTR : FirstCrackEN);
    ShowCustomText(Localization::Get(FIRST_CRACK_KEY) + "!", FIRST_CRACK_DURATION, true, isUser ? 1 : -1);
}

// The text gives way to one already showing, but the voice plays regardless and takes over the
// source.
void FightTextController::HandleAssKick() {
    if (!IsTextShowing()) ShowCustomText(Localization::Get(PERFECT_KEY) + "!", PERFECT_DURATION, false, 1);
    PlayVoice(UsesTurkish() ? SoundPerfectTR : SoundPerfect);
}

void FightTextController::ShowSuperPowerText(RaceTypes Race, bool firedByPlayer) {
    const std::vector<TextVoicePair>& list = UsesTurkish() ? SuperPowerSoundsTurkish : SuperPowerSoundsEnglish;
    const int index = static_cast<int>(Race);
    // Returns before touching the voice, quad or text, so what is showing stays. With no voices
    // loaded the lists are empty and each power ends here.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Warn("No super power caption for race {}", index);
        return;
    }
    const TextVoicePair& pair = list[static_cast<size_t>(index)];
    PlayVoice(pair.Sound);
    // One announcement at a time: the caption takes the place of "FIGHT!".
    CancelInvoke("FadeFightQuad");
    // Both timers go before the quad is hidden; otherwise the fade could still start on the hidden
    // quad, or the old hide could strike a later showing.
    CancelInvoke("HideFightQuad");
    if (GameObject* quad = StaticFightQuad.get()) Tweens::Kill(quad);
    HideFightQuad();
    ShowCustomText(pair.Text, SUPER_POWER_DURATION, true, firedByPlayer ? 1 : -1);
}

}  // namespace kav
