/*
 * Counts each side's consecutive hits, shows the combo text and raises the events that fill the
 * super bars. The static entry points forward to the one live manager and do nothing without it.
 * Hit decides whether a blow continues the side's combo, restarts its countdown and hands out the
 * fills; Update runs both countdowns and ends a combo whose time is up. Counts, timers and text
 * scales are kept in arrays indexed by side. Start must run before the first combo is shown,
 * because it records the scales the texts grow back to.
 */
#include "fight/InGameComboManager.h"

#include <algorithm>
#include <string>

#include "core/Localization.h"
#include "fight/EggSuperPowerState.h"
#include "fight/MatchManager.h"
#include "fight/announcer/FightTextController.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace kav {

GameEvent InGameComboManager::HeadBlock;

namespace {
// The reference is created on first use, so it does not depend on the order in which static
// objects are initialized.
Ref<InGameComboManager>& Live() {
    static Ref<InGameComboManager> live;
    return live;
}

constexpr float FILL_BY_HIT[10] = {
    InGameComboManager::SUPERBAR_FILL_HIT1, InGameComboManager::SUPERBAR_FILL_HIT2,
    InGameComboManager::SUPERBAR_FILL_HIT3, InGameComboManager::SUPERBAR_FILL_HIT4,
    InGameComboManager::SUPERBAR_FILL_HIT5, InGameComboManager::SUPERBAR_FILL_HIT6,
    InGameComboManager::SUPERBAR_FILL_HIT7, InGameComboManager::SUPERBAR_FILL_HIT8,
    InGameComboManager::SUPERBAR_FILL_HIT9, InGameComboManager::SUPERBAR_FILL_HIT10,
};

TextMesh* TextMeshOf(GameObject* o) { return o ? o->GetComponent<TextMesh>() : nullptr; }
}  // namespace

InGameComboManager* InGameComboManager::instance() { return Live().get(); }

// Hits 1 to 10 read entries 0 to 9 of the table. From the eleventh hit on the fill is one fixed
// value, and a count of 0, possible while a power is active, fills nothing.
float InGameComboManager::GetComboPercentByHitNumber(int n) {
    if (n < 1) return 0;
    if (n > 10) return SUPERBAR_FILL_HIT10Upper;
    return FILL_BY_HIT[n - 1];
}

float InGameComboManager::GetComboPercentByTakenHitNumber(int n) {
    return GetComboPercentByHitNumber(n) * SUPERBAR_FILL_HITTAKEN_PERCENT;
}

void InGameComboManager::hitByUser() {
    if (auto* m = instance()) m->Hit(USER);
}

void InGameComboManager::hitByOpponent() {
    if (auto* m = instance()) m->Hit(OPPONENT);
}

void InGameComboManager::hitHeadBlock() {
    if (auto* m = instance()) m->HeadBlockHit();
}

InGameComboManager* InGameComboManager::Create(Vector3 userTextPosition, Vector3 opponentTextPosition,
                                               Transform* parent) {
    GameObject* root = parent ? GameObject::Create("InGameComboManager", parent) : GameObject::Create("InGameComboManager");
    auto makeText = [&](const char* name, Vector3 position) {
        GameObject* o = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
        o->transform.SetLocalPosition(position);
        auto* t = o->AddComponent<TextMesh>();
        t->characterSize = 1.1f;
        t->style.bold = true;
        t->style.outline = 3;
        // Alpha 0 keeps the text invisible until ShowCombo gives it a colour.
        t->color = Color::Red().WithAlpha(0);
        return o;
    };
    GameObject* user = makeText("ComboTextUser", userTextPosition);
    GameObject* opponent = makeText("ComboTextOpponent", opponentTextPosition);
    auto* m = root->AddComponent<InGameComboManager>();
    // The texts are attached before Start runs, which needs them to record their scales.
    m->textComboUser = user;
    m->textComboOpponent = opponent;
    return m;
}

InGameComboManager* InGameComboManager::CreateOnCamera(Vector3 userTextPosition, Vector3 opponentTextPosition,
                                                       GameObject& camera, float referenceZoom) {
    GameObject* holder = GameObject::Create("ComboTexts", &camera.transform);
    InGameComboManager* m = Create(userTextPosition, opponentTextPosition, &holder->transform);
    m->textHolder = holder;
    m->referenceZoom = referenceZoom;
    // Called once by hand so that the texts have the right size at once. It needs the holder and
    // the reference zoom, so both are set first.
    m->LateUpdate();
    return m;
}

// The holder grows with the camera's half-height, so the texts (whose font
// follows their scale) stay where they are on the screen, whatever the zoom.
void InGameComboManager::LateUpdate() {
    GameObject* holder = textHolder.get();
    // A manager made by Create alone has no holder and is left unscaled. The zoom test also
    // prevents a division by zero.
    if (!holder || referenceZoom <= 0) return;
    Transform* parent = holder->transform.parent();
    const Camera* cam = parent ? parent->gameObject()->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    // With a reference zoom of 5 and a camera half-height of 7.5 the scale is 1.5.
    const float s = cam->orthographicSize / referenceZoom;
    if (holder->transform.localScale().x != s) holder->transform.SetLocalScale({s, s, 1});
}

InGameComboManager::~InGameComboManager() {
    // Clears the reference only if it still points here, so a newer manager that has registered in
    // Awake is not dropped when the old one goes.
    if (Live().get() == this) Live().reset();
}

void InGameComboManager::Awake() { Live() = Ref<InGameComboManager>(this); }

void InGameComboManager::Start() {
    isUserHit = false;
    isOpponentHit = false;
    for (Side side : {USER, OPPONENT}) {
        // Recorded before any combo is shown, because ShowCombo shrinks the text to zero and grows
        // it back to this scale.
        if (GameObject* t = TextOf(side)) textScale_[side] = t->transform.localScale();
        ResetSide(side);
    }
}

void InGameComboManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

GameObject* InGameComboManager::TextOf(Side side) const {
    return side == USER ? textComboUser.get() : textComboOpponent.get();
}

void InGameComboManager::ResetSide(Side side) {
    numberOfHit[side] = 0;
    timeForComboRemaining[side] = TIME_COMBO_REMAINING;
    GameObject* text = TextOf(side);
    if (TextMesh* mesh = TextMeshOf(text)) {
        // The tween can outlive the mesh, so its callbacks hold a Ref and test it on each use.
        Ref<TextMesh> ref(mesh);
        Tweens::ColorTo(
            text, [ref] { return ref ? ref->color : Color::Clear(); },
            [ref](Color c) {
                if (ref) ref->color = c;
            },
            Color(1, 0, 0, 0), TEXT_FADE_TIME)
            .SetDelay(TEXT_FADE_DELAY);
    }
}

void InGameComboManager::Hit(Side side) {
    const float now = Time::time;
    const bool wasLastHitter = side == USER ? isUserHit : isOpponentHit;
    // A combo continues only if this side also struck last and its previous hit is recent enough.
    // Hit changes only this side's count and timers; an interrupted combo of the other side keeps
    // its countdown and ends through CountDown.
    if (!wasLastHitter || now - timeAtHit[side] >= TIME_COMBO_REMAINING) ResetSide(side);

    // The other side's flag is cleared, so its next hit starts a new combo.
    isUserHit = side == USER;
    isOpponentHit = side == OPPONENT;
    timeAtHit[side] = now;

    // Uses the count before this hit is added: the first hit gets the full time, the third gets
    // two decrements less. Longer combos therefore need quicker hits.
    const float countdown = TIME_COMBO_REMAINING - TIME_COMBO_DECREMENT * static_cast<float>(numberOfHit[side]);
    timeForComboRemaining[side] = countdown;
    timeAtHitRemaining[side] = countdown;

    const bool powerInPlay = EggSuperPowerState::PowerActive;
    // Hits made while a power is active renew the countdown but do not lengthen the combo.
    if (!powerInPlay) {
        ++numberOfHit[side];
        if (side == USER) MatchManager::MaxCombo = std::max(MatchManager::MaxCombo, numberOfHit[side]);
    }

    const int n = numberOfHit[side];
    // Three hits by the user with no power active: the first fills only the opponent's bar, at the
    // reduced rate for hits taken. The second and third also show the text and fill the user's own
    // bar.
    if (n >= 2) {
        ShowCombo(side);
        // The player's own combo still fills the player's bar during a power;
        // the computer's does not.
        if (side == USER)
            GameEventManager::TriggerSuperBarFillUser(GetComboPercentByHitNumber(n));
        else if (!powerInPlay)
            GameEventManager::TriggerSuperBarFillOpponent(GetComboPercentByHitNumber(n));
    }
    if (!powerInPlay) {
        if (side == USER)
            GameEventManager::TriggerSuperBarFillOpponent(GetComboPercentByTakenHitNumber(n));
        else
            GameEventManager::TriggerSuperBarFillUser(GetComboPercentByTakenHitNumber(n));
    }
}

void InGameComboManager::ShowCombo(Side side) {
    GameObject* text = TextOf(side);
    TextMesh* mesh = TextMeshOf(text);
    if (!mesh) return;
    const int n = numberOfHit[side];
    // A fade from an earlier combo may still be waiting or running. Left alive, it would fight the
    // new tweens over the colour.
    Tweens::Kill(text);
    // The number is one less than the hit count: the second hit shows the plain text, the third
    // "X2", the fifth "X4".
    mesh->text = n == 2 ? Localization::Get(COMBO_KEY) : Localization::Get(COMBO_KEY) + " X" + std::to_string(n - 1);
    // The second hit's text pops in from see-through; later ones start opaque.
    mesh->color = Color::White().WithAlpha(n == 2 ? 0.f : 1.f);
    text->transform.SetLocalScale(Vector3::zero());
    Tweens::Scale(text, textScale_[side], 0.15f).SetDelay(0.01f);
    Ref<TextMesh> ref(mesh);
    Tweens::ColorTo(
        text, [ref] { return ref ? ref->color : Color::Clear(); },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        colorCombo, 0.2f)
        .SetDelay(0.01f);
}

void InGameComboManager::CountDown(Side side, float deltaTime) {
    // An idle side leaves here, so the finished event below is raised once when a countdown runs
    // out and not on every frame after it.
    if (timeAtHitRemaining[side] <= 0) {
        timeAtHitRemaining[side] = 0;
        return;
    }
    timeAtHitRemaining[side] -= deltaTime;
    if (timeAtHitRemaining[side] > 0) return;
    timeAtHitRemaining[side] = 0;
    ResetSide(side);
    // The struck egg's red bar catches up with the combo's damage.
    if (side == USER)
        GameEventManager::TriggerComboTimeFinishedOpponent();
    else
        GameEventManager::TriggerComboTimeFinishedUser();
}

void InGameComboManager::Update() {
    CountDown(USER, Time::deltaTime);
    CountDown(OPPONENT, Time::deltaTime);
}

void InGameComboManager::HeadBlockHit() {
    const float now = Time::time;
    // The time stamp moves only when the interval has passed, so steady blocking still shows the
    // text again once per interval. The event below is raised for every block, with or without
    // text.
    if (now - LastHeadBlockTextTime > HEAD_BLOCK_TEXT_INTERVAL) {
        LastHeadBlockTextTime = now;
        if (FightTextController* announcer = Singleton<FightTextController>::TryInstance()) announcer->ShowHeadBlock();
    }
    HeadBlock.Raise();
}

}  // namespace kav
