/*
 * Turns touches into calls on interface handlers and draws the widgets, both from lists that
 * components join and leave through Register and Unregister. Drawing and hit testing share one
 * ordering key, so the widget drawn on top is also the one that takes the touch. A press is
 * remembered per finger in the shared State, and later moves and the release go to the object
 * pressed first, wherever the finger is by then. ProcessInput and Draw each set the canvas size
 * and place the anchors before they use any geometry.
 */
#include "platform/ui/UiSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTouchHandler.h"
#include "platform/ui/UiWidget.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kav {

namespace {

// A finger that went down on the interface.
struct Pointer {
    Ref<GameObject> pressed;
    Vector2 start;    // canvas
    Vector2 last;     // canvas
    bool dragging = false;
};

// The three lists hold plain pointers, so a component must unregister before it dies. Pressed
// objects are held by Ref instead, and each use checks for null because the object may go while
// the finger is down.
struct State {
    std::vector<UiWidget*> widgets;
    std::vector<UiCollider*> colliders;
    std::vector<UiAnchor*> anchors;
    std::map<int, Pointer> pointers;
    std::vector<int> consumed;  // fingers of this frame that belong to the interface
    std::vector<UiDrawRecord> records;
    // Entries of records from this index on are leftovers of a fuller frame, kept for reuse;
    // readers must stop here.
    size_t recordCount = 0;
    RenderBackend* backend = nullptr;
    // Reused by Draw.
    std::vector<std::pair<std::tuple<int, uint64_t, int, uint64_t>, UiWidget*>> order;
    std::vector<std::pair<std::pair<int, size_t>, UiAnchor*>> anchorOrder;  // (depth, registration), anchor
    // The anchors' order holds while no anchor comes or goes and no object
    // gets another parent.
    bool anchorOrderStale = true;
    uint64_t anchorOrderStructure = 0;
};

// Never destroyed: components may outlive static destruction at exit.
State& S() {
    static State* s = new State();
    return *s;
}

template <typename T>
void Add(std::vector<T*>& list, T* item) {
    // Registering twice leaves one entry, so nothing is drawn or hit twice.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Drawing and hit order: panel depth, panel, then depth and creation.
std::tuple<int, uint64_t, int, uint64_t> OrderKey(const UiPanel* p, int depth, uint64_t sequence) {
    // Without a panel the key starts with (0, 0), so such a widget sorts below the panels of
    // positive depth and above those of negative depth.
    return {p ? p->depth : 0, p ? p->sequence() : 0, depth, sequence};
}

std::tuple<int, uint64_t, int, uint64_t> OrderKey(const GameObject* object, int depth, uint64_t sequence) {
    return OrderKey(UiPanel::Of(object), depth, sequence);
}

std::tuple<int, uint64_t, int, uint64_t> WidgetKey(const UiWidget& w) { return OrderKey(w.panel(), w.depth, w.sequence()); }

// A collider on a widget's object takes the widget's key, and its own depth is ignored; that depth
// counts when the object has no widget.
std::tuple<int, uint64_t, int, uint64_t> ColliderKey(const UiCollider& c) {
    const GameObject* o = c.gameObject();
    if (const UiWidget* w = o->GetComponent<UiWidget>()) return WidgetKey(*w);
    return OrderKey(o, c.depth, 0);
}

// Content cut away by its panel must not take touches, though its collider still reaches there. No
// panel or no clip means no limit.
bool InsideClip(const GameObject* object, Vector2 canvas) {
    UiPanel* p = UiPanel::Of(object);
    if (!p) return true;
    auto clip = p->EffectiveClip();
    return !clip || clip->Contains(canvas);
}

UiCollider* TopColliderAt(Vector2 canvas) {
    UiCollider* best = nullptr;
    std::tuple<int, uint64_t, int, uint64_t> bestKey{};
    for (UiCollider* c : S().colliders) {
        if (!c->isActiveAndEnabled() || c->gameObject()->isDestroying()) continue;
        if (!c->Contains(canvas) || !InsideClip(c->gameObject(), canvas)) continue;
        auto key = ColliderKey(*c);
        // Equal keys are possible, for instance two colliders on one widget's object; the higher
        // sequence then wins, so the result does not depend on list order.
        if (!best || key > bestKey || (key == bestKey && c->sequence() > best->sequence())) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

template <typename F>
void ForHandlers(GameObject* object, F&& f) {
    if (!object) return;
    // A snapshot: a handler may add or remove components.
    std::vector<Component*> live;
    for (auto& c : object->components())
        if (c->isActiveAndEnabled() && !c->isDestroying() && dynamic_cast<UiTouchHandler*>(c.get())) live.push_back(c.get());
    // Checked again because an earlier handler in this loop may have marked the component for
    // destruction.
    for (Component* c : live)
        if (!c->isDestroying()) f(*dynamic_cast<UiTouchHandler*>(c));
}

// The first handler on the object or above it that takes drags.
UiTouchHandler* DragTarget(GameObject* object) {
    // Starts at the object itself, so the nearest taker wins over a scroll view further up.
    for (GameObject* o = object; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<UiTouchHandler*>(c.get()); h && c->isActiveAndEnabled() && h->WantsDrag()) return h;
    return nullptr;
}

bool IsSelfOrChild(GameObject* hit, GameObject* pressed) {
    for (GameObject* o = hit; o; o = o->transform.parent() ? o->transform.parent()->gameObject() : nullptr)
        if (o == pressed) return true;
    return false;
}

void Press(int finger, Vector2 canvas) {
    UiCollider* c = TopColliderAt(canvas);
    if (!c) return;
    Pointer& p = S().pointers[finger];
    // The pointer and the consumed mark are set before the handlers run, so a handler that asks
    // IsTouchConsumed about this finger already gets true.
    p = Pointer{Ref<GameObject>(c->gameObject()), canvas, canvas, false};
    S().consumed.push_back(finger);
    ForHandlers(c->gameObject(), [](UiTouchHandler& h) { h.OnUiPress(true); });
}

void Move(Pointer& p, Vector2 canvas) {
    Vector2 delta = canvas - p.last;
    p.last = canvas;
    GameObject* pressed = p.pressed.get();
    if (!pressed) return;
    if (!p.dragging) {
        if ((canvas - p.start).Magnitude() < UiSystem::DRAG_THRESHOLD) return;
        p.dragging = true;
        // From a start at 100, a move to 105 stays under the threshold of 8 and sends nothing. A
        // move to 109 then starts the drag with a delta of 9, not 4, so the content catches up
        // with the finger.
        delta = canvas - p.start;  // the movement so far counts
    }
    if (UiTouchHandler* h = DragTarget(pressed)) h->OnUiDrag(delta);
}

void Release(int finger, Vector2 canvas, bool canceled) {
    auto it = S().pointers.find(finger);
    if (it == S().pointers.end()) return;
    // Copied out and erased before the handlers run, so they find the finger already let go and
    // the code below does not depend on the map entry.
    Pointer p = it->second;
    S().pointers.erase(it);
    GameObject* pressed = p.pressed.get();
    if (!pressed) return;
    ForHandlers(pressed, [](UiTouchHandler& h) { h.OnUiPress(false); });
    // The object is looked up again because a release handler may have destroyed it.
    if (canceled || !p.pressed.get()) return;
    // A drag taken by a scroll view is not a click; a finger that wobbled
    // over a plain button still is.
    if (p.dragging && DragTarget(pressed)) return;
    // A click needs the finger to lift over the pressed object or one of its children; sliding off
    // a button before lifting cancels it.
    UiCollider* over = TopColliderAt(canvas);
    if (over && IsSelfOrChild(over->gameObject(), pressed))
        ForHandlers(pressed, [](UiTouchHandler& h) { h.OnUiClick(); });
}

}  // namespace

void UiSystem::Register(UiWidget* w) { Add(S().widgets, w); }
void UiSystem::Unregister(UiWidget* w) {
    Remove(S().widgets, w);
    // The record keeps its name, place and colour for readers of lastDrawn; the link to the dying
    // widget is all that is cleared.
    for (size_t i = 0; i < S().recordCount; ++i)
        if (S().records[i].widget.get() == w) S().records[i].widget.reset();
}
void UiSystem::Register(UiCollider* c) { Add(S().colliders, c); }
void UiSystem::Unregister(UiCollider* c) { Remove(S().colliders, c); }
void UiSystem::Register(UiAnchor* a) {
    Add(S().anchors, a);
    S().anchorOrderStale = true;
}
void UiSystem::Unregister(UiAnchor* a) {
    Remove(S().anchors, a);
    S().anchorOrderStale = true;
}

void UiSystem::ApplyAnchors() {
    State& s = S();
    // Adding or removing an anchor sets the flag, while a change of parent shows up in the
    // structure version. Either can change the levels, so both are checked before the cached order
    // is used.
    if (s.anchorOrderStale || s.anchorOrderStructure != GameObject::structureVersion()) SortAnchors();
    for (auto& [key, a] : s.anchorOrder)
        if (a->isActiveAndEnabled()) a->ApplyIfChanged();
}

void UiSystem::SortAnchors() {
    auto& order = S().anchorOrder;
    order.clear();
    for (UiAnchor* a : S().anchors) {
        int level = 0;
        for (Transform* t = a->transform().parent(); t; t = t->parent()) ++level;
        // The size before the push serves as the registration index. Two root anchors and a child
        // between them get (0, 0), (1, 1) and (0, 2), and the child sorts last.
        order.push_back({{level, order.size()}, a});
    }
    // Parents first: a child anchored to its parent's widget sees it placed.
    // (Registration order breaks ties, so a plain sort keeps it stable without
    // the buffer std::stable_sort takes every frame.)
    std::sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    S().anchorOrderStale = false;
    S().anchorOrderStructure = GameObject::structureVersion();
}

void UiSystem::ProcessInput() {
    // Comes first, because the anchors and the touch positions below must work from this frame's
    // screen size.
    UiCanvas::SetScreenSize(Input::screenWidth(), Input::screenHeight());
    ApplyAnchors();
    State& s = S();
    s.consumed.clear();
    for (const Touch& t : Input::touches()) {
        Vector2 canvas = UiCanvas::FromScreen(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, canvas);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger that went down beside the interface has no pointer, so sliding onto a
                // button later neither presses it nor consumes the touch. A resting finger is
                // still consumed, but sends no drag.
                if (auto it = s.pointers.find(t.fingerId); it != s.pointers.end()) {
                    s.consumed.push_back(t.fingerId);
                    if (t.phase == TouchPhase::Moved) Move(it->second, canvas);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Tested before Release, which erases the pointer; the finger must still count as
                // consumed in the frame it ends.
                if (s.pointers.count(t.fingerId)) {
                    s.consumed.push_back(t.fingerId);
                    Release(t.fingerId, canvas, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
    // Fingers the input no longer reports (a reset, a lost focus) let go.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        bool live = std::any_of(Input::touches().begin(), Input::touches().end(),
                                [&](const Touch& t) { return t.fingerId == it->first; });
        if (live) { ++it; continue; }
        // The Ref is copied because the erase destroys the entry. These fingers end like a
        // canceled touch: the handlers hear the release, but no click follows.
        Ref<GameObject> pressed = it->second.pressed;
        it = s.pointers.erase(it);
        ForHandlers(pressed.get(), [](UiTouchHandler& h) { h.OnUiPress(false); });
    }
}

bool UiSystem::IsTouchConsumed(int fingerId) {
    // The list is rebuilt by each ProcessInput, so the answer holds for the current frame and must
    // be asked after that call.
    const auto& c = S().consumed;
    return std::find(c.begin(), c.end(), fingerId) != c.end();
}

GameObject* UiSystem::HitTest(Vector2 screenPosition) {
    UiCollider* c = TopColliderAt(UiCanvas::FromScreen(screenPosition));
    return c ? c->gameObject() : nullptr;
}

void UiSystem::Draw(RenderBackend& be) {
    State& s = S();
    s.backend = &be;
    UiCanvas::SetScreenSize(be.PixelWidth(), be.PixelHeight());
    ApplyAnchors();
    s.order.clear();
    for (UiWidget* w : s.widgets)
        if (w->isActiveAndEnabled() && !w->gameObject()->isDestroying())
            s.order.push_back({WidgetKey(*w), w});
    std::sort(s.order.begin(), s.order.end(), [](auto& a, auto& b) { return a.first < b.first; });

    s.recordCount = 0;
    int layer = LAYER_BASE;
    for (auto& [key, w] : s.order) {
        const float alpha = w->finalAlpha();
        // A skipped widget uses up neither a record nor a layer, so record i was drawn on layer
        // LAYER_BASE + i.
        if (alpha <= MIN_VISIBLE_ALPHA) continue;
        UiGeometry g = w->Geometry();
        if ((g.size.x < 1e-3f || g.size.y < 1e-3f) && !w->SizesItself()) continue;
        std::optional<UiCanvasRect> clip;
        if (UiPanel* p = w->panel()) clip = p->EffectiveClip();
        // A widget that sizes itself may still have no width here. Its bounds then say nothing
        // about where it will draw, so it is not culled.
        if (clip && !clip->Overlaps(g.Bounds()) && g.size.x > 0) continue;
        if (clip) {
            Vector2 lo = UiCanvas::ToScreen(clip->min), hi = UiCanvas::ToScreen(clip->max);
            be.SetClipRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        } else {
            // The clip stays set in the back end between draws, so without this the widget would
            // be cut to the region of the one before it.
            be.ClearClipRect();
        }
        if (s.recordCount == s.records.size()) s.records.emplace_back();
        // The reference is taken after the list has grown, since growing can move the records. The
        // slot may hold last frame's values, so the fields are set afresh; clearing the strings
        // instead of replacing them lets their storage be reused.
        UiDrawRecord& r = s.records[s.recordCount];
        r.widget = Ref<UiWidget>(w);
        r.name.assign(w->gameObject()->name);
        r.center = g.center;
        r.size = g.size;
        r.rotation = g.rotation;
        r.color = w->color.WithAlpha(alpha);
        r.fill = 1;
        r.text.clear();
        r.texture.clear();
        r.order = static_cast<int>(s.recordCount);
        UiDrawContext ctx{be, layer++};
        w->Draw(ctx, g, r.color, r);
        ++s.recordCount;
    }
    be.ClearClipRect();
}

// A view into the reused records: the next Draw overwrites them, so copy whatever must last
// longer.
std::span<const UiDrawRecord> UiSystem::lastDrawn() { return {S().records.data(), S().recordCount}; }

const UiDrawRecord* UiSystem::FindDrawn(std::string_view objectName) {
    // Runs backwards, so among widgets of the same name the topmost is found.
    for (size_t i = S().recordCount; i-- > 0;)
        if (S().records[i].name == objectName) return &S().records[i];
    return nullptr;
}

RenderBackend* UiSystem::backend() { return S().backend; }

void UiSystem::ForEachWidget(const std::function<void(UiWidget&)>& fn) {
    // The callback may create or destroy widgets. Ones that unregister meanwhile are skipped by
    // the search below, and ones that register meanwhile are not visited.
    std::vector<UiWidget*> snapshot = S().widgets;
    for (UiWidget* w : snapshot)
        if (std::find(S().widgets.begin(), S().widgets.end(), w) != S().widgets.end()) fn(*w);
}

std::vector<UiWidget*> UiSystem::WidgetsInDrawOrder() {
    std::vector<UiWidget*> out;
    for (UiWidget* w : S().widgets)
        if (w->isActiveAndEnabled() && !w->gameObject()->isDestroying()) out.push_back(w);
    std::sort(out.begin(), out.end(), [](UiWidget* a, UiWidget* b) { return DrawsBefore(*a, *b); });
    return out;
}

bool UiSystem::DrawsBefore(const UiWidget& a, const UiWidget& b) {
    return WidgetKey(a) < WidgetKey(b);
}

void UiSystem::ResetForTests() {
    // The widget, collider and anchor lists stay, because living components would not register
    // again.
    State& s = S();
    s.pointers.clear();
    s.consumed.clear();
    s.records.clear();
    s.recordCount = 0;
    s.backend = nullptr;
}

}  // namespace kav
