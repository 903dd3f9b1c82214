/*
 * Runs a scripted fight as a state machine on `phase`, moved along by touches, the super-bar event
 * and one delayed call. An accepted touch hides the finger, sends the player's egg off and
 * schedules ChangePhase, which later sets the next phase and brings the finger, overlay and text
 * back. FingerSprite, BlackOut and TutorialLabel stay empty until ShowPointer has run and are
 * emptied again by RemovePointer, so the drawing methods test them before use. The touch
 * controller's pause flag is shared with the rest of the fight: Start sets it, and MenuPressed or
 * OnDestroy must give it back.
 */
#include "menus/UITutorialHelper.h"

#include <algorithm>

#include "core/GameEventManager.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/InputEggController.h"
#include "menus/ExitToMainMenuHelper.h"
#include "menus/PopUpWidgets.h"
#include "menus/TutorialManager.h"
#include "menus/TutorialPointer.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiSystem.h"

namespace kav {

namespace {

// Invoke and CancelInvoke find a pending call by these names, so both sides must use the same
// constant.
constexpr const char* SHOW_POINTER = "ShowPointer";
constexpr const char* CHANGE_PHASE = "ChangePhase";

// Start alone fills this, after its tutorial check, so a helper that switched itself off is not
// returned by Current.
Ref<UITutorialHelper>& Live() {
    static Ref<UITutorialHelper> live;
    return live;
}

GameObject* MakeHelper() {
    GameObject* o = GameObject::Create("UITutorialHelper");
    o->AddComponent<UITutorialHelper>();
    return o;
}

std::shared_ptr<Template> Load(const char* name) { return Resources::TryLoad<Template>(name); }

}  // namespace

// Registers a maker rather than a finished object. TutorialPointer::Register comes along because
// ShowPointer loads its templates by name.
void UITutorialHelper::Register() {
    TutorialPointer::Register();
    Resources::Register<Template>(TEMPLATE_NAME, [] {
        return std::make_shared<Template>(Template{TEMPLATE_NAME, MakeHelper});
    });
}

UITutorialHelper* UITutorialHelper::Current() { return Live().get(); }

void UITutorialHelper::Start() {
    // Leaving here, before anything is subscribed or paused, keeps both flags false, so OnDestroy
    // has nothing to undo in an ordinary fight.
    if (!TutorialManager::TutorialInAction) {
        SetEnabled(false);
        return;
    }
    Live() = Ref<UITutorialHelper>(this);
    GameEventManager::SuperBarFinishUser.Subscribe(this, &UITutorialHelper::SuperButtonPressed);
    subscribed_ = true;
    Build();
    InputEggController::ControllerIsPaused = true;
    // Remembers that the pause is this helper's own; OnDestroy resumes the controller only while
    // this is set.
    pausedInput_ = true;
    Invoke(SHOW_POINTER, OPENING_DELAY, [this] { ShowPointer(); });
}

void UITutorialHelper::OnDestroy() {
    if (subscribed_) GameEventManager::SuperBarFinishUser.Unsubscribe(this, &UITutorialHelper::SuperButtonPressed);
    subscribed_ = false;
    // Leaving the arena mid-step must not leave the next fight deaf to taps.
    if (pausedInput_) InputEggController::ControllerIsPaused = false;
    pausedInput_ = false;
}

// Two separate panels, because the finger and text must draw above the dark overlay while both
// hang under this object.
void UITutorialHelper::Build() {
    overlayPanel_ = PopUpWidgets::PopUpPanel(gameObject(), "TutorialOverlayRoot", "TutorialOverlayPanel", OVERLAY_DEPTH);
    ParentForPointer = PopUpWidgets::PopUpPanel(gameObject(), "TutorialPointerRoot", "TutorialPointerPanel", POINTER_DEPTH);
}

// Called when a step needs a button, not at the start. A reference already held is kept, and one
// that can't be found stays empty, so ChangePhase falls back to a fixed point.
void UITutorialHelper::ResolveButtons() {
    if (!PowerButtonSprite.get())
        if (GameObject* o = GameObject::Find("SuperButton")) PowerButtonSprite = Ref<UiWidget>(o->GetComponent<UiWidget>());
    if (!MenuButtonSprite.get())
        if (auto* pause = Singleton<ExitToMainMenuHelper>::TryInstance())
            if (UiButton* b = pause->ExitButton.get())
                MenuButtonSprite = Ref<UiWidget>(b->gameObject()->GetComponent<UiWidget>());
}

TutorialBlackOut* UITutorialHelper::Overlay() const {
    GameObject* o = BlackOut.get();
    return o ? o->GetComponent<TutorialBlackOut>() : nullptr;
}

// ---- the pieces on screen ----

void UITutorialHelper::ShowPointer() {
    GameObject* parent = ParentForPointer.get();
    auto finger = Load(TutorialGifResName);
    auto label = Load(TutorialPointer::LABEL_TEMPLATE);
    auto blackOut = Load(TutorialPointer::BLACKOUT_TEMPLATE);
    // Everything is checked before the first spawn, so a missing template leaves no half-made
    // pointer behind.
    if (!parent || !finger || !label || !blackOut) {
        Log::Warn("UITutorialHelper: the tutorial's pointer, text or overlay is missing; the steps go on without them");
        return;
    }
    // Pools live for the whole process; the first tutorial makes them.
    if (!Pool::HasPool(finger->name)) Pool::CreatePool(*finger, 1);
    if (!Pool::HasPool(label->name)) Pool::CreatePool(*label, 1);
    GameObject* f = Pool::Spawn(*finger, {}, 0, &parent->transform);
    GameObject* l = Pool::Spawn(*label, {}, 0, &parent->transform);
    // The finger and label come from pools, but the overlay is a plain instance; RemovePointer
    // therefore recycles the first two and destroys this one.
    GameObject* b = blackOut->Instantiate();
    if (GameObject* panel = overlayPanel_.get(); panel && b) b->transform.SetParent(&panel->transform, false);
    FingerSprite = Ref<GameObject>(f);
    BlackOut = Ref<GameObject>(b);
    if (l) {
        l->transform.SetLocalScale({1, 1, 1});
        if (Transform* text = l->transform.Find("TutorialLabel"))
            TutorialLabel = Ref<UiLabel>(text->gameObject()->GetComponent<UiLabel>());
    }
    // A recycled finger may still be mirrored from an earlier tutorial. MoveFinger redraws only
    // when these flags change, so after the reset ShowFingerLook is called outright.
    inverted = false;
    mirrorShown_ = false;
    pointsDown_ = false;
    ShowFingerLook();
    PlaceFinger(RIGHT_FINGER);
    PlaceLabel(RIGHT_LABEL);
    if (TutorialBlackOut* o = Overlay()) o->ShadeLeft();
    SetText("Tap to jump right");
}

// Undoes HideFinger: finger and overlay become active together. With no finger, the overlay is
// left as it was.
void UITutorialHelper::PlaceFinger(Vector2 at) {
    GameObject* f = FingerSprite.get();
    if (!f) return;
    f->SetActive(true);
    MoveFinger(at);
    if (GameObject* o = BlackOut.get()) o->SetActive(true);
}

void UITutorialHelper::MoveFinger(Vector2 at) {
    GameObject* f = FingerSprite.get();
    if (!f) return;
    // Low on the screen the hand would hang below its edge: it points down
    // from above instead.
    const bool down = at.y < POINT_DOWN_BELOW;
    // Near a side edge the hand turns to stay on the screen.
    const float room = (LargeFingerMode ? LARGE_FINGER_SCALE : SMALL_FINGER_SCALE) * HAND_ROOM;
    // Canvas x runs from -halfWidth to halfWidth. The large hand needs 140 * 0.8 = 112 units: on a
    // canvas 1000 wide, x = 420 gives 532 > 500 and forces the mirrored hand, while x = -420
    // forces the plain one. Between those limits `inverted` decides.
    const float halfWidth = 0.5f * UiCanvas::Width();
    bool mirrored = inverted;
    if (at.x + room > halfWidth) mirrored = true;
    if (at.x - room < -halfWidth) mirrored = false;
    // PointAtOpponent calls this every frame of the attack step, so scale and picture are touched
    // only when the look changes.
    if (down != pointsDown_ || mirrored != mirrorShown_) {
        pointsDown_ = down;
        mirrorShown_ = mirrored;
        ShowFingerLook();
    }
    f->transform.SetLocalPosition({at.x, at.y, 0});
}

// Only deactivates the finger; FingerSprite stays set, so Update keeps running and PlaceFinger can
// bring the same object back.
void UITutorialHelper::HideFinger() {
    if (GameObject* f = FingerSprite.get()) {
        f->transform.SetLocalPosition({HIDDEN_FINGER.x, HIDDEN_FINGER.y, 0});
        f->SetActive(false);
    }
    // The move itself is shown in full light.
    if (GameObject* o = BlackOut.get()) o->SetActive(false);
}

void UITutorialHelper::PlaceLabel(Vector2 at) {
    UiLabel* label = TutorialLabel.get();
    if (!label) return;
    // The box that moves is the label's parent, the pooled object itself; the label is a child
    // inside it.
    Transform* holder = label->transform().parent();
    if (!holder) return;
    // The text keeps to the screen, whatever its shape.
    const float halfWidth = 0.5f * (UiCanvas::Width() - TutorialPointer::LABEL_BOX.x) - LABEL_EDGE_MARGIN;
    // For example, a box 300 wide on a canvas 1000 wide gives a half width of 0.5 * 700 - 24 =
    // 326, so x = 400 becomes 326. The clamp needs limits that are not negative: a canvas at least
    // 48 units larger than the box each way.
    const float halfHeight = 0.5f * (UiCanvas::Height() - TutorialPointer::LABEL_BOX.y) - LABEL_EDGE_MARGIN;
    holder->SetLocalPosition({std::clamp(at.x, -halfWidth, halfWidth), std::clamp(at.y, -halfHeight, halfHeight), 0});
}

// The English phrases the steps pass in are handed to the label as keys, so changing one changes
// what is looked up.
void UITutorialHelper::SetText(const char* key) {
    if (UiLabel* label = TutorialLabel.get()) label->SetKey(key);
}

void UITutorialHelper::ClearText() {
    if (UiLabel* label = TutorialLabel.get()) label->SetText("");
}

// Sets the wanted side and shows it at once, even if the hand would leave the screen there.
// Callers move the finger next, and MoveFinger then corrects the drawn side.
void UITutorialHelper::InvertFinger(bool mirrored) {
    if (mirrored == inverted) return;
    inverted = mirrored;
    mirrorShown_ = mirrored;
    ShowFingerLook();
}

// Draws mirrorShown_ and pointsDown_ onto the finger. A large mirrored hand gets scale (-140, 140)
// and a picture rectangle that starts at 1 and runs -1 wide.
void UITutorialHelper::ShowFingerLook() {
    GameObject* f = FingerSprite.get();
    if (!f) return;
    const float size = LargeFingerMode ? LARGE_FINGER_SCALE : SMALL_FINGER_SCALE;
    const bool mirrored = mirrorShown_;
    f->transform.SetLocalScale({mirrored ? -size : size, pointsDown_ ? -size : size, 1});
    // The scale mirrors where the hand stands; the picture is mirrored too.
    if (Transform* hand = f->transform.Find("TutorialFinger"))
        if (auto* sprite = hand->gameObject()->GetComponent<UiSprite>())
            sprite->uv = UvRect{mirrored ? 1.f : 0.f, pointsDown_ ? 1.f : 0.f, mirrored ? -1.f : 1.f,
                                pointsDown_ ? -1.f : 1.f};
}

void UITutorialHelper::RemovePointer() {
    if (GameObject* f = FingerSprite.get()) Pool::Recycle(f);
    if (UiLabel* label = TutorialLabel.get())
        if (Transform* holder = label->transform().parent()) Pool::Recycle(holder->gameObject());
    if (GameObject* o = BlackOut.get()) GameObject::Destroy(o);
    // A recycled object is not destroyed, so its reference would not empty by itself; Update
    // relies on FingerSprite being empty to stop reading touches.
    FingerSprite = nullptr;
    BlackOut = nullptr;
    TutorialLabel = nullptr;
}

// ---- touches ----

void UITutorialHelper::Update() {
    if (!FingerSprite.get()) return;
    // Done before the touch is read, so HandleTouch measures against the opponent's position in
    // this frame.
    if (phase == TutorialPart::ClickToAttack) PointAtOpponent();
    const auto& touches = Input::touches();
    if (touches.empty()) return;
    const Touch& t = touches.front();
    // A finger on a button (the pause) is the button's.
    if (t.phase != TouchPhase::Began || UiSystem::IsTouchConsumed(t.fingerId)) return;
    HandleTouch(t.position);
}

void UITutorialHelper::HandleTouch(Vector2 screenPoint) {
    // In screen pixels, like the point passed in. On a screen 1080 wide, half is 540, and a touch
    // at exactly 540 counts for neither side.
    const float half = 0.5f * static_cast<float>(Input::screenWidth());
    switch (phase) {
        case TutorialPart::ClickToJumpForward:
            if (screenPoint.x <= half) return;
            Log::Info("Touching right");
            Jump(InputEggController::NormalizedScreenX(screenPoint.x, Input::screenWidth()));
            return;
        case TutorialPart::ClickToJumpBack:
            if (screenPoint.x >= half) return;
            Log::Info("Touching left {:.0f} {:.0f}", screenPoint.x, screenPoint.y);
            Jump(InputEggController::NormalizedScreenX(screenPoint.x, Input::screenWidth()));
            return;
        case TutorialPart::ClickToAttack: {
            // Both points are in canvas units here, so the radius doesn't depend on the screen's
            // resolution. A distance of 199 attacks; exactly 200 is ignored.
            const float dist = (UiCanvas::FromScreen(screenPoint) - TargetPosition).Magnitude();
            Log::Info("Touch dist is {:.1f}", dist);
            if (dist >= TOUCH_RADIUS) return;
            GameManager* fight = Singleton<GameManager>::TryInstance();
            EggController* egg = fight ? fight->EggControllerUser.get() : nullptr;
            if (egg) {
                // Releases the body that ChangePhase froze for this step, before the dive kick is
                // asked for.
                if (Rigidbody* body = egg->body()) body->SetKinematic(false);
                egg->makeJumpForDiveKick(0);
            }
            // Set at once, not after the delay: HandleTouch ignores OnAttack, so a second tap
            // can't start another attack.
            phase = TutorialPart::OnAttack;
            HideFinger();
            ScheduleChangePhase(ATTACK_DELAY);
            ClearText();
            return;
        }
        default: return;
    }
}

void UITutorialHelper::Jump(float screenPositionNormalized) {
    HideFinger();
    // ToAttack takes no touches, so the jump can't be repeated while the delay runs. The step
    // moves on even if no egg is found.
    phase = TutorialPart::ToAttack;
    ScheduleChangePhase(JUMP_DELAY);
    ClearText();
    GameManager* fight = Singleton<GameManager>::TryInstance();
    if (EggController* egg = fight ? fight->EggControllerUser.get() : nullptr)
        egg->makeJumpForDiveKick(screenPositionNormalized);
}

void UITutorialHelper::PointAtOpponent() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* opponent = fight ? fight->EggControllerOpponent.get() : nullptr;
    Camera* cam = Camera::main();
    if (!opponent || !cam) return;
    const Vector2 screen = cam->WorldToScreenPoint(opponent->transform().position());
    const float w = UiCanvas::Width(), h = UiCanvas::Height();
    Vector2 at = UiCanvas::FromScreen(screen);
    // On a canvas 1000 by 600 the point is kept to x -460…480 and y -260…280, so an opponent off
    // the screen still gets a point that can be tapped.
    at.x = std::clamp(at.x, -0.5f * w + TARGET_MARGIN_LOW, 0.5f * w - TARGET_MARGIN_HIGH);
    at.y = std::clamp(at.y, -0.5f * h + TARGET_MARGIN_LOW, 0.5f * h - TARGET_MARGIN_HIGH);
    TargetPosition = at;
    if (GameObject* f = FingerSprite.get(); f && f->activeSelf()) MoveFinger(at);
    // Halfway between the canvas centre and the opponent: (300, 100) puts the text at (150, 50),
    // before PlaceLabel's own limits.
    PlaceLabel(at * 0.5f);
    if (TutorialBlackOut* o = Overlay()) o->Spot(at);
}

// ---- the steps ----

void UITutorialHelper::ScheduleChangePhase(float delay) {
    // Keeps one change pending at most; two would carry the tutorial through two steps.
    CancelInvoke(CHANGE_PHASE);
    Invoke(CHANGE_PHASE, delay, [this] { ChangePhase(); });
}

// Acts on the phase left by Jump, HandleTouch or SuperButtonPressed. Either egg may be null, and
// the steps still advance.
void UITutorialHelper::ChangePhase() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    EggController* player = fight ? fight->EggControllerUser.get() : nullptr;
    EggController* opponent = fight ? fight->EggControllerOpponent.get() : nullptr;
    switch (phase) {
        case TutorialPart::ToAttack: {
            phase = TutorialPart::ClickToAttack;
            // Holds the player's egg where the jump has brought it until the tap; HandleTouch lets
            // it go.
            if (player)
                if (Rigidbody* body = player->body()) body->SetKinematic(true);
            SetText("Tap to attack!");
            // Screen right is world −x: the opponent is on the screen's left
            // when its x is the greater.
            const bool opponentOnTheLeft =
                player && opponent && opponent->transform().position().x > player->transform().position().x;
            // With the player at x = 1 and the opponent at x = 3, the opponent is on the left and
            // the hand is mirrored. If either egg is missing it stays plain.
            InvertFinger(opponentOnTheLeft);
            // Must come before PointAtOpponent, which moves only an active finger.
            if (GameObject* f = FingerSprite.get()) f->SetActive(true);
            if (GameObject* o = BlackOut.get()) o->SetActive(true);
            PointAtOpponent();
            return;
        }
        case TutorialPart::OnAttack:
            // The attack step is played twice: the first time leads to the jump back, the second
            // to the super power.
            if (firstAttack) {
                firstAttack = false;
                phase = TutorialPart::ClickToJumpBack;
                InvertFinger(false);
                PlaceFinger(LEFT_FINGER);
                PlaceLabel(LEFT_LABEL);
                if (TutorialBlackOut* o = Overlay()) o->ShadeRight();
                SetText("Tap to jump left");
            } else {
                phase = TutorialPart::UserSuperPower;
                ResolveButtons();
                const UiWidget* button = PowerButtonSprite.get();
                const Vector2 at = button ? button->Geometry().center : Vector2{RIGHT_FINGER};
                InvertFinger(true);
                PlaceFinger(at);
                // Raised after `phase` is already UserSuperPower, because SuperButtonPressed
                // ignores the finish event in any other phase.
                GameEventManager::TriggerSuperBarFillUser(1);
                PlaceLabel(SUPER_LABEL);
                if (TutorialBlackOut* o = Overlay()) o->Spot(at);
                SetText("Use superpower!");
            }
            return;
        case TutorialPart::UserSuperPower: {
            // No touch or timer leads out of this phase; only MenuPressed does.
            phase = TutorialPart::ClickToMenu;
            ResolveButtons();
            const UiWidget* button = MenuButtonSprite.get();
            const Vector2 at = button ? button->Geometry().center : MENU_FINGER;
            InvertFinger(false);
            PlaceFinger(at);
            PlaceLabel(MENU_LABEL);
            if (TutorialBlackOut* o = Overlay()) o->Spot(at);
            SetText("Tap for menu");
            return;
        }
        default: return;
    }
}

void UITutorialHelper::SuperButtonPressed() {
    // The phase stays the same during the wait, so a repeated event just starts the delay again.
    if (phase != TutorialPart::UserSuperPower) return;
    HideFinger();
    ScheduleChangePhase(SUPER_DELAY);
    ClearText();
}

void UITutorialHelper::MenuPressed() {
    // Before the finger has appeared the opening is still pending: cancelled
    // here, it cannot bring an overlay up over the rest of the fight.
    CancelInvoke(SHOW_POINTER);
    CancelInvoke(CHANGE_PHASE);
    InputEggController::ControllerIsPaused = false;
    // The controller is already resumed; clearing this keeps OnDestroy from writing the shared
    // flag again later.
    pausedInput_ = false;
    phase = TutorialPart::Done;
    // Must precede RemovePointer, which drops the label's reference and sends its object back to
    // the pool.
    ClearText();
    RemovePointer();
    SetEnabled(false);
    TutorialManager::TutorialDone();
}

}  // namespace kav
