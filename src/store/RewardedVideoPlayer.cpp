/*
 * Builds a full-screen overlay from sprites and labels and moves them by formula, so the trailer
 * needs no recorded footage. Awake builds the widgets once; after that Update adds real time to
 * elapsed_, and Animate derives the whole picture from that one number. Both ways out, running to
 * the end and the close button, meet in Finish, which lets only the first through and raises the
 * matching AdService event. Widgets are held as Refs and checked before use.
 */
#include "store/RewardedVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "fight/EggPicturePainter.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdService.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StoreArt.h"

namespace kav {

namespace {

namespace W = PopUpWidgets;

// Wider and taller than any canvas (768 high, up to 21:9 wide).
constexpr Vector2 FOOTAGE_SIZE{1840, 1035};
constexpr float GROUND_Y = -150, HOP_HEIGHT = 150;
constexpr Vector2 EGG_SIZE{160, 200}, SHADOW_SIZE{150, 34};
constexpr float CLASH_PERIOD = 3;   // seconds between two clashes
constexpr float BURST_SECONDS = 0.9f;
constexpr Vector2 BURST_SIZE{360, 360};
// Taken in turn by the number of the clash, so two clashes in a row differ in colour.
const Color BURST_COLORS[] = {MenuPalette::Gold, Color::Bytes(110, 200, 255), Color::Bytes(255, 120, 90)};

void AnchorTo(GameObject* object, UiAnchor::Side side, Vector2 offset) {
    auto* a = object->AddComponent<UiAnchor>();
    a->side = side;
    a->offset = offset;
}

// The index wraps round the catalogue, so a short list still gives a picture: with 4 eggs, index 5
// picks entry 1. Without a catalogue, or with an empty one, the name is empty.
std::string EggPicture(std::size_t index) {
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue || catalogue->ListOfAllEggsTotal.empty()) return {};
    const auto& eggs = catalogue->ListOfAllEggsTotal;
    return EggPicturePainter::PictureName(*eggs[index % eggs.size()]);
}

}  // namespace

GameObject* RewardedVideoPlayer::Play() {
    GameObject* object = GameObject::Create("RewardedVideo");
    object->AddComponent<RewardedVideoPlayer>();
    return object;
}

void RewardedVideoPlayer::Awake() {
    Localization::ReportMissingTexts({TIME_LEFT_KEY, TAG_LINE_KEY}, "the rewarded video");
    Build();
    // Build leaves the eggs and shadows at the origin and the time label without text, so one pass
    // at time 0 puts everything in place before the first Update.
    Animate();
}

void RewardedVideoPlayer::Build() {
    StoreArt::Register();
    GameObject* panel = W::PopUpPanel(gameObject(), "RewardedVideoCanvas", "RewardedVideoScreen", VIDEO_DEPTH);
    W::ModalBackdrop(panel, "RewardedVideoBackdrop", 1);
    panel->AddComponent<BlackOutColliderCloser>();
    footage_ = W::Sprite(panel, "RewardedVideoFootage", StoreArt::TRAILER, {}, FOOTAGE_SIZE, 1);
    shadowLeft_ = W::Sprite(panel, "TrailerShadowLeft", StoreArt::SHADOW, {}, SHADOW_SIZE, 2);
    shadowRight_ = W::Sprite(panel, "TrailerShadowRight", StoreArt::SHADOW, {}, SHADOW_SIZE, 2);
    const std::string left = EggPicture(0), right = EggPicture(5);
    eggLeft_ = W::Sprite(panel, "TrailerEggLeft", left.c_str(), {}, EGG_SIZE, 3);
    eggRight_ = W::Sprite(panel, "TrailerEggRight", right.c_str(), {}, EGG_SIZE, 3);
    burst_ = W::Sprite(panel, "TrailerBurst", StoreArt::BURST, {0, GROUND_Y + 60}, BURST_SIZE, 4);

    UiLabel* title = W::Label(panel, "TrailerTitle", {0, 250}, {800, 120}, 110, 5, MenuPalette::Gold, 5);
    title->SetText("KAVRONA");
    tagLine_ = W::Label(panel, "TrailerTagLine", {0, 160}, {900, 60}, 40, 5, Color::White(), 3);
    tagLine_->SetKey(TAG_LINE_KEY);

    GameObject* top = W::Child(panel, "RewardedVideoTopRight");
    AnchorTo(top, UiAnchor::Side::TopRight, {-64, -60});
    UiLabel* time = W::Label(top, "RewardedVideoTimeLabel", {-70, 0}, {380, 56}, 34, 6, Color::White(), 3);
    // With the pivot on the right edge the text ends at x = -70 whatever its length, 30 units
    // clear of the 80-wide close button centred at 0.
    time->pivot = {1, 0.5f};
    timeLabel_ = time;
    UiButton* skip = W::Button(top, "RewardedVideoSkipButton", StoreArt::CLOSE, {}, {80, 80}, 6);
    skip->onClick.Subscribe(this, &RewardedVideoPlayer::SkipClicked);
    skipButton_ = skip;
    skip_ = skip->gameObject();
    // Hidden from the start; Animate switches it on once canSkip() holds.
    skip->gameObject()->SetActive(false);

    GameObject* bottom = W::Child(panel, "RewardedVideoBottom");
    AnchorTo(bottom, UiAnchor::Side::Bottom, {0, 10});
    W::Sprite(bottom, "RewardedVideoProgressBack", nullptr, {}, {FOOTAGE_SIZE.x, 12}, 6, Color(0, 0, 0, 0.5f));
    UiSprite* bar = W::Sprite(bottom, "RewardedVideoProgress", nullptr, {}, {FOOTAGE_SIZE.x, 12}, 7, MenuPalette::Gold);
    bar->fillDirection = UiSprite::FillDirection::Horizontal;
    bar->fillAmount = 0;
    progress_ = bar;
}

void RewardedVideoPlayer::OnDestroy() {
    // The button may already be gone when the overlay is torn down, hence the check.
    if (UiButton* b = skipButton_.get()) b->onClick.Unsubscribe(this, &RewardedVideoPlayer::SkipClicked);
}

void RewardedVideoPlayer::Update() {
    if (finished_) return;
    elapsed_ += Time::unscaledDeltaTime;
    // The end is tested before drawing, so Animate never sees a time of VIDEO_SECONDS or more and
    // the countdown never reaches 0.
    if (elapsed_ >= VIDEO_SECONDS) {
        Finish(true);
        return;
    }
    Animate();
}

void RewardedVideoPlayer::Animate() {
    const float t = elapsed_;
    // The camera drifts slowly across the arena.
    if (UiSprite* f = footage_.get()) f->gameObject()->transform.SetLocalPosition({40 * std::sin(t * 0.35f), 0, 0});
    // The eggs circle each other, hop and tilt; every CLASH_PERIOD they meet
    // in the middle and a power burst goes off.
    const float phase = std::fmod(t, CLASH_PERIOD) / CLASH_PERIOD;
    // Half the distance between the eggs: 340 at the start of a period, 110 in its middle (phase
    // 0.5, where the cosine is 0), and 340 again at its end. The centres thus close from 680 to
    // 220 units, and the 160-wide pictures never overlap.
    const float gap = 110 + 230 * std::fabs(std::cos(phase * 3.14159f));
    const float sway = 50 * std::sin(t * 0.7f);
    struct Egg {
        UiSprite* sprite;
        UiSprite* shadow;
        float x, hop, tilt;
    };
    // The absolute sine makes a hop from 0 to 1 that never dips below the ground. The right egg
    // runs 1.3 radians ahead and tilts with the opposite sign, so the two do not move in step.
    const Egg eggs[] = {
        {eggLeft_.get(), shadowLeft_.get(), sway - gap, std::fabs(std::sin(t * 2.6f)), 14 * std::sin(t * 2.6f)},
        {eggRight_.get(), shadowRight_.get(), sway + gap, std::fabs(std::sin(t * 2.6f + 1.3f)), -14 * std::sin(t * 2.6f + 1.3f)},
    };
    for (const Egg& e : eggs) {
        if (e.sprite) {
            e.sprite->gameObject()->transform.SetLocalPosition({e.x, GROUND_Y + HOP_HEIGHT * e.hop, 0});
            e.sprite->gameObject()->transform.SetLocalEulerAngles({0, 0, e.tilt});
        }
        if (e.shadow) {
            // The shadow follows its egg sideways but stays at ground height, and shrinks to 0.6
            // of its size at the top of a hop.
            e.shadow->gameObject()->transform.SetLocalPosition({e.x, GROUND_Y - EGG_SIZE.y / 2 + 4, 0});
            const float s = 1 - 0.4f * e.hop;
            e.shadow->gameObject()->transform.SetLocalScale({s, s, 1});
        }
    }
    if (UiSprite* b = burst_.get()) {
        // Seconds since the last clash. The half-period shift puts zero where the eggs are
        // closest: at t = 1.5 the sum is 3 and the remainder 0, so bursts start at 1.5, 4.5, 7.5,
        // 10.5 and 13.5. At t = 0 the value is 1.5, past BURST_SECONDS, so no burst shows at the
        // opening.
        const float since = std::fmod(t + CLASH_PERIOD / 2, CLASH_PERIOD);
        const float k = std::clamp(since / BURST_SECONDS, 0.f, 1.f);
        const int clash = static_cast<int>((t + CLASH_PERIOD / 2) / CLASH_PERIOD);
        b->color = BURST_COLORS[clash % 3].WithAlpha(since < BURST_SECONDS ? 1 - k : 0);
        // Over its 0.9 seconds the burst grows from 0.3 to 1.6 times its size while its alpha
        // falls from 1 to 0.
        const float scale = 0.3f + 1.3f * k;
        b->gameObject()->transform.SetLocalScale({scale, scale, 1});
        b->gameObject()->transform.SetLocalPosition({sway, GROUND_Y + 60, 0});
        b->gameObject()->transform.SetLocalEulerAngles({0, 0, t * 40});
    }
    // Invisible for the first second, then faded in over the next.
    if (UiLabel* tag = tagLine_.get()) tag->SetAlpha(std::clamp(t - 1, 0.f, 1.f));

    // Rounded up, so the label starts at 15 and shows 1 through the last second. The text is
    // looked up and formatted only when the number changes; shownSeconds_ starts at -1 so that the
    // first pass writes it.
    const int left = static_cast<int>(std::ceil(VIDEO_SECONDS - t));
    if (left != shownSeconds_) {
        shownSeconds_ = left;
        if (UiLabel* label = timeLabel_.get())
            label->SetText(Localization::Format(Localization::Get(TIME_LEFT_KEY), {std::to_string(left)}));
    }
    if (GameObject* skip = skip_.get(); skip && canSkip() && !skip->activeSelf()) skip->SetActive(true);
    if (UiSprite* bar = progress_.get()) bar->fillAmount = std::clamp(t / VIDEO_SECONDS, 0.f, 1.f);
}

void RewardedVideoPlayer::SkipClicked(UiButton*) {
    // Checked here as well as by hiding the button, so a click that arrives too early by another
    // route does nothing.
    if (!canSkip()) return;
    Finish(false);
}

void RewardedVideoPlayer::Finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    // The overlay is switched off and given up before the event goes out, so listeners, such as
    // the manager that pays the reward, run with the video already off the screen.
    gameObject()->SetActive(false);
    GameObject::Destroy(gameObject());
    if (completed)
        AdService::RewardedVideoCompleted.Raise();
    else
        AdService::RewardedVideoSkipped.Raise();
}

}  // namespace kav
