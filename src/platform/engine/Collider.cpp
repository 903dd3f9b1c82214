#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace kav {

Collider::~Collider() {
    Detach();
    if (token_) PhysicsSystem::ForgetToken(token_);
}

void Collider::Awake() {}

void Collider::OnEnable() { Attach(); }

void Collider::OnDisable() { Detach(); }

void Collider::OnDestroy() { Detach(); }

Rigidbody* Collider::attachedRigidbody() const { return rigidbody_.get(); }

void Collider::Attach() {
    if (!gameObject() || !gameObject()->scene()) return;
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    if (rb && !rb->hasBody()) rb = nullptr;  // it attaches us when it makes its body
    if (world_ && !collider_.IsNull() && world_->IsValid(collider_) && rigidbody_.get() == rb &&
        (rb || !staticBody_.IsNull()))
        return;  // already where it belongs
    Detach();
    if (!token_) token_ = PhysicsSystem::NewToken(this);
    ColliderDef d = def_;
    d.owner = token_;
    d.tag = gameObject()->tag;
    d.layer = gameObject()->layer;
    def_.layer = d.layer;
    BodyId body;
    if (rb) {
        world_ = rb->world();
        body = rb->bodyId();
        rigidbody_ = Ref<Rigidbody>(rb);
        if (&rb->transform() != &transform()) {
            // A collider on a child sits where the child is, in the body's frame.
            Vector3 local = rb->transform().InverseTransformPoint(transform().position());
            float turn = transform().rotationZ() - rb->transform().rotationZ();
            float r = turn * DEG2RAD, c = std::cos(r), s = std::sin(r);
            auto rotate = [&](Vector2 v) { return Vector2{v.x * c - v.y * s, v.x * s + v.y * c}; };
            d.offset = rotate(d.offset) + local.xy();
            for (auto& p : d.points) p = rotate(p) + local.xy();
            if (d.shape == ColliderDef::Shape::Box) d.angle += turn;
            if (d.shape == ColliderDef::Shape::Polygon) d.offset = {};
        }
    } else {
        world_ = &gameObject()->scene()->physics();
        rigidbody_.reset();
        BodyDef bd;
        bd.type = BodyDef::Type::Static;
        bd.position = transform().position().xy();
        bd.angle = transform().rotationZ();
        staticBody_ = world_->CreateBody(bd);
        body = staticBody_;
    }
    Vector3 s = transform().lossyScale();
    if (std::fabs(s.x - 1) > 1e-4f || std::fabs(s.y - 1) > 1e-4f) {
        // Scale is baked into the shape when it attaches.
        d.radius *= std::max(std::fabs(s.x), std::fabs(s.y));
        d.halfExtents = {d.halfExtents.x * std::fabs(s.x), d.halfExtents.y * std::fabs(s.y)};
        d.eggWidth *= std::fabs(s.x);
        d.eggHeight *= std::fabs(s.y);
        for (auto& p : d.points) p = {p.x * s.x, p.y * s.y};
    }
    collider_ = world_->AddCollider(body, d);
    if (collider_.IsNull()) Log::Warn("Collider of {} could not be made", gameObject()->name);
}

void Collider::Detach() {
    if (!world_) return;
    if (!collider_.IsNull() && world_->IsValid(collider_)) world_->DestroyCollider(collider_);
    if (!staticBody_.IsNull() && world_->IsValid(staticBody_)) world_->DestroyBody(staticBody_);
    collider_ = {};
    staticBody_ = {};
    rigidbody_.reset();
    world_ = nullptr;
}

void Collider::SetTrigger(bool trigger) {
    def_.isTrigger = trigger;
    if (world_ && !collider_.IsNull()) world_->SetTrigger(collider_, trigger);
}

void Collider::SetLayer(int layer) {
    def_.layer = layer;
    if (world_ && !collider_.IsNull()) world_->SetLayer(collider_, layer);
}

void Collider::SetFriction(float f) {
    def_.friction = f;
    if (world_ && !collider_.IsNull()) world_->SetFriction(collider_, f);
}

void Collider::SetRestitution(float r) {
    def_.restitution = r;
    if (world_ && !collider_.IsNull()) world_->SetRestitution(collider_, r);
}

namespace PhysicsSystem {

namespace {
// Owner tokens index a slot table: the low half is the slot + 1, the high
// half the slot's generation, so a token of a component that is gone never
// names its successor. Contact delivery resolves two tokens per touching pair
// per step; a table and a stored collider pointer keep that free of hashing
// and dynamic_cast.
struct TokenSlot {
    Ref<Component> component;
    Collider* collider = nullptr;  // the component as a Collider, or null
    uint32_t generation = 0;
    bool used = false;
};
struct TokenTable {
    std::vector<TokenSlot> slots;
    std::vector<uint32_t> free;
};
// The registries below outlive every scene: objects still alive when the
// process exits are torn down after function statics made later than the
// engine, so they are never destroyed.
TokenTable& Tokens() {
    static TokenTable* table = new TokenTable;
    return *table;
}

const TokenSlot* SlotOf(uint64_t token) {
    const uint32_t index = static_cast<uint32_t>(token & 0xffffffffu);
    const uint32_t generation = static_cast<uint32_t>(token >> 32);
    auto& slots = Tokens().slots;
    if (index == 0 || index > slots.size()) return nullptr;
    const TokenSlot& slot = slots[index - 1];
    return slot.used && slot.generation == generation ? &slot : nullptr;
}

Collider* ColliderOf(uint64_t token) {
    const TokenSlot* slot = SlotOf(token);
    return slot && slot->collider && slot->component.get() ? slot->collider : nullptr;
}

bool HasBehaviour(const GameObject* o) {
    if (!o) return false;
    for (const auto& c : o->components())
        if (c->asBehaviour()) return true;
    return false;
}

void Notify(GameObject* receiver, ContactEvent::Kind kind, const Collision& col, bool trigger) {
    if (!receiver || receiver->isDestroying() || !receiver->activeInHierarchy()) return;
    // By index over the components there are now: a handler that adds one
    // does not reach it with this event, and removals wait for the frame's
    // end. No list is copied: this runs for every touching pair every step.
    const auto& components = receiver->components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Behaviour* b = components[i]->asBehaviour();
        if (!b || b->isDestroying()) continue;
        if (trigger) {
            if (!col.collider) continue;
            if (kind == ContactEvent::Kind::Enter) b->OnTriggerEnter(*col.collider);
            else if (kind == ContactEvent::Kind::Exit) b->OnTriggerExit(*col.collider);
            continue;
        }
        switch (kind) {
            case ContactEvent::Kind::Enter: b->OnCollisionEnter(col); break;
            case ContactEvent::Kind::Stay: b->OnCollisionStay(col); break;
            case ContactEvent::Kind::Exit: b->OnCollisionExit(col); break;
        }
    }
}

// Delivers the event to the side `self` (with `other` as the far side).
void DeliverSide(const ContactEvent& e) {
    if (e.a.gone) return;
    Collider* self = ColliderOf(e.a.colliderOwner);
    if (!self) return;
    GameObject* own = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    GameObject* bodyOwner = rb && rb->gameObject() != own ? rb->gameObject() : nullptr;
    // Most touching pairs are loose pieces resting on the floor with nobody
    // to tell: skip building the collision for them.
    if (!HasBehaviour(own) && !HasBehaviour(bodyOwner)) return;
    Collision col;
    col.thisCollider = self;
    col.otherGone = e.b.gone;
    col.collider = e.b.gone ? nullptr : ColliderOf(e.b.colliderOwner);
    col.rigidbody = col.collider ? col.collider->attachedRigidbody() : nullptr;
    col.gameObject = col.collider ? col.collider->gameObject() : nullptr;
    col.tag = std::string(e.b.tag);
    col.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount && i < 4; ++i)
        col.contacts[static_cast<size_t>(i)] = {e.points[static_cast<size_t>(i)], -e.normal};
    col.relativeVelocity = e.relativeVelocity;
    Notify(own, e.kind, col, e.isTrigger);
    if (bodyOwner) Notify(bodyOwner, e.kind, col, e.isTrigger);
}

// The rigid bodies enabled on an active object, in the order their bodies
// were made: the order in which a step syncs them. `edits` counts changes, so
// that the sync after a step, whose contact handlers may enable and disable
// bodies, finds its place again.
struct SteppedBodies {
    std::vector<Rigidbody*> list;
    uint64_t edits = 0;
    uint64_t nextOrder = 1;
};
SteppedBodies& Stepped() {
    static SteppedBodies* stepped = new SteppedBodies;
    return *stepped;
}

auto PlaceOf(const std::vector<Rigidbody*>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const Rigidbody* r, uint64_t o) { return r->stepOrder() < o; });
}

}  // namespace

uint64_t NewToken(Component* c) {
    TokenTable& table = Tokens();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    TokenSlot& slot = table.slots[index];
    slot.component = Ref<Component>(c);
    slot.collider = dynamic_cast<Collider*>(c);
    slot.used = true;
    ++slot.generation;
    return (static_cast<uint64_t>(slot.generation) << 32) | (index + 1);
}

void ForgetToken(uint64_t token) {
    if (!SlotOf(token)) return;
    const uint32_t index = static_cast<uint32_t>(token & 0xffffffffu) - 1;
    TokenSlot& slot = Tokens().slots[index];
    slot.component.reset();
    slot.collider = nullptr;
    slot.used = false;
    Tokens().free.push_back(index);
}

Component* FromToken(uint64_t token) {
    const TokenSlot* slot = SlotOf(token);
    return slot ? slot->component.get() : nullptr;
}

uint64_t NewStepOrder() { return Stepped().nextOrder++; }

void SetStepped(Rigidbody* body, bool stepped) {
    auto& list = Stepped().list;
    auto at = PlaceOf(list, body->stepOrder());
    const bool there = at != list.end() && *at == body;
    if (stepped && !there) list.insert(at, body);
    else if (!stepped && there) list.erase(at);
    else return;
    ++Stepped().edits;
}

void StepScene(Scene& scene, float dt) {
    PhysicsWorld& world = scene.physics();
    world.SetContactHandler([](const ContactEvent& e) {
        DeliverSide(e);
        DeliverSide(e.Flipped());
    });
    if (world.BodyCount() == 0) {
        // No body to follow its transform (the persistent scene, mostly).
        world.Step(dt);
        return;
    }
    SteppedBodies& stepped = Stepped();
    for (Rigidbody* rb : stepped.list)
        if (rb->world() == &world) rb->SyncBeforeStep();
    world.Step(dt);
    // Bodies made by the contact handlers come last and are synced too;
    // those they disabled are not.
    const auto& list = stepped.list;
    uint64_t edits = stepped.edits, visited = 0;
    for (size_t i = 0;;) {
        if (stepped.edits != edits) {
            edits = stepped.edits;
            i = static_cast<size_t>(PlaceOf(list, visited + 1) - list.begin());
        }
        if (i >= list.size()) break;
        Rigidbody* rb = list[i++];
        visited = rb->stepOrder();
        if (rb->world() == &world) rb->SyncAfterStep();
    }
}

}  // namespace PhysicsSystem
}  // namespace kav
