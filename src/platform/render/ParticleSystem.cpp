#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Time.h"

namespace kav {

namespace {

// Each system draws from its own generator, seeded from a process-wide
// count: effects repeat from run to run and never shift the game's own
// random sequence (a fight replays the same whatever its effects emit).
uint64_t NextSeed() {
    static uint64_t counter = 0x9E3779B97F4A7C15ull;
    counter += 0x9E3779B97F4A7C15ull;
    uint64_t z = counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Bursts are kept in time order so a cycle walks them once.
void SortBursts(std::vector<ParticleSettings::Burst>& bursts) {
    std::sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Directions are told as seen on screen; screen right is world −x.
Vector2 ScreenDirection(float degrees) {
    float r = degrees * DEG2RAD;
    return {-std::cos(r), std::sin(r)};
}

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Every particle system below `root` (not on it), walking the tree without
// allocating: effects are played and checked often.
template <typename F>
void ForEachChildSystem(const GameObject& root, bool includeInactive, F&& f) {
    for (Transform* child : root.transform.children()) {
        GameObject* o = child->gameObject();
        if (o->isDestroying() || (!includeInactive && !o->activeSelf())) continue;
        for (const auto& c : o->components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->isDestroying()) f(*ps);
        ForEachChildSystem(*o, includeInactive, f);
    }
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

ParticleSystem::ParticleSystem(ParticleSettings s) : settings(std::move(s)), rng_(NextSeed()) {}

float ParticleSystem::Rand(float lo, float hi) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    float u = static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * u;
}

void ParticleSystem::Reserve() {
    settings.maxParticles = std::max(0, settings.maxParticles);
    const size_t most = static_cast<size_t>(settings.maxParticles);
    if (particles_.capacity() < most) particles_.reserve(most);
    if (Application::headless && batches_.capacity() < most) batches_.reserve(most);
}

void ParticleSystem::ClearParticles() {
    particles_.clear();
    batches_.clear();
    ended_ = 0;
    batched_ = 0;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
    if (ended_ > 0) DropEnded();
    return particles_;
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
    if (settings.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    ClearParticles();
    playing_ = false;
    wasAlive_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) ForEachChildSystem(*gameObject(), false, [](ParticleSystem& c) { c.Play(false); });
    Reserve();
    SortBursts(settings.bursts);
    playing_ = true;
    emissionEnabled_ = true;
    wasAlive_ = true;
    cycleTime_ = -std::max(0.f, settings.startDelay);
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Bursts at the very start come out on the frame the effect is played.
    if (cycleTime_ >= 0) Simulate(0);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) ForEachChildSystem(*gameObject(), true, [clear](ParticleSystem& c) { c.Stop(false, clear); });
    playing_ = false;
    if (clear) ClearParticles();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) ForEachChildSystem(*gameObject(), true, [](ParticleSystem& c) { c.Clear(false); });
    ClearParticles();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isPlaying()) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachChildSystem(*gameObject(), false, [&alive](ParticleSystem& c) { alive = alive || c.isPlaying(); });
    return alive;
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) EmitOne();
    if (count > 0) wasAlive_ = true;
}

void ParticleSystem::EmitOne() {
    if (particleCount() >= settings.maxParticles) return;
    const ParticleSettings& s = settings;
    if (Application::headless) {
        // Room for it within the buffer made once, where the ended lie.
        if (particles_.size() == particles_.capacity() && ended_ > 0) DropEnded();
        // Nothing is drawn: a particle only has to live its lifetime, so that
        // the effect ends when it would. Every random number is drawn as when
        // drawn, and the lifetimes come out the same.
        if (s.shapeRadius > 0) {
            Rand(0, 2 * PI);
            Rand(0, 1);
        } else if (s.shapeBox.x > 0 || s.shapeBox.y > 0) {
            Rand(-0.5f, 0.5f);
            Rand(-0.5f, 0.5f);
        }
        Rand(-0.5f, 0.5f);
        Rand(s.speed);
        Particle p;
        p.lifetime = std::max(0.01f, Rand(s.lifetime));
        p.size = Rand(s.size);
        p.rotation = Rand(s.rotation);
        p.angularVelocity = Rand(s.angularVelocity);
        Rand(0, 1);
        particles_.push_back(p);
        return;
    }
    const bool local = s.space == ParticleSettings::Space::Local;
    const Transform& t = transform();
    const float turn = local ? 0.f : t.rotationZ();

    Vector2 from{0, 0};
    if (s.shapeRadius > 0) {
        float a = Rand(0, 2 * PI), r = s.shapeRadius * std::sqrt(Rand(0, 1));
        from = {std::cos(a) * r, std::sin(a) * r};
    } else if (s.shapeBox.x > 0 || s.shapeBox.y > 0) {
        from = {Rand(-0.5f, 0.5f) * s.shapeBox.x, Rand(-0.5f, 0.5f) * s.shapeBox.y};
    }
    Particle p;
    if (local) {
        p.position = {from.x, from.y, 0};
    } else {
        Vector3 origin = t.position();
        Vector2 placed = Rotate(from, turn);
        p.position = {origin.x + placed.x, origin.y + placed.y, origin.z};
    }
    float dir = s.direction + Rand(-0.5f, 0.5f) * s.cone;
    p.velocity = Rotate(ScreenDirection(dir), turn) * Rand(s.speed);
    p.lifetime = std::max(0.01f, Rand(s.lifetime));
    p.size = Rand(s.size);
    p.rotation = Rand(s.rotation);
    p.angularVelocity = Rand(s.angularVelocity);
    p.color = Color::Lerp(s.startColor, s.startColorAlt, Rand(0, 1));
    particles_.push_back(p);
}

void ParticleSystem::AgeDrawn(float dt) {
    const Vector2 g = settings.gravity;
    const float keep = std::max(0.f, 1 - settings.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Order is kept (older drawn first), and erasing in place allocates nothing.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::AgeHeadless(float dt) {
    // Particles made since the last frame start a batch. They were all born
    // at age 0 and take the same additions from now on, so the batch's one
    // age is, bit for bit, the age each of them would have drawn.
    if (particles_.size() > batched_) {
        std::sort(particles_.begin() + static_cast<std::ptrdiff_t>(batched_), particles_.end(),
                  [](const Particle& a, const Particle& b) { return a.lifetime < b.lifetime; });
        batches_.push_back({0, particles_[batched_].lifetime, static_cast<uint32_t>(batched_),
                            static_cast<uint32_t>(particles_.size())});
        batched_ = particles_.size();
    }
    bool emptied = false;
    for (Batch& b : batches_) {
        b.age += dt;
        if (b.age < b.nextEnd) continue;
        do {
            ++b.first;
            ++ended_;
        } while (b.first < b.end && b.age >= particles_[b.first].lifetime);
        if (b.first < b.end) b.nextEnd = particles_[b.first].lifetime;
        else emptied = true;
    }
    if (emptied) std::erase_if(batches_, [](const Batch& b) { return b.first == b.end; });
    // Moving the living together costs one step per particle: done once the
    // ended are as many, it stays one step per particle that ends.
    if (ended_ > static_cast<size_t>(particleCount())) DropEnded();
}

void ParticleSystem::DropEnded() const {
    size_t kept = 0;
    for (Batch& b : batches_) {
        const size_t first = kept;
        for (size_t i = b.first; i < b.end; ++i) particles_[kept++] = particles_[i];
        b.first = static_cast<uint32_t>(first);
        b.end = static_cast<uint32_t>(kept);
    }
    const size_t batched = kept;
    for (size_t i = batched_; i < particles_.size(); ++i) particles_[kept++] = particles_[i];
    particles_.resize(kept);
    batched_ = batched;
    ended_ = 0;
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.f, dt);
    if (dt > 0 && particleCount() > 0) {
        if (Application::headless) AgeHeadless(dt);
        else AgeDrawn(dt);
    }

    const float duration = std::max(0.001f, settings.duration);
    float remaining = dt;
    bool first = true;
    while (playing_ && (remaining > 0 || first)) {
        first = false;
        if (cycleTime_ < 0) {
            float wait = std::min(remaining, -cycleTime_);
            cycleTime_ += wait;
            remaining -= wait;
            if (cycleTime_ < 0) break;
        }
        float step = std::min(remaining, duration - cycleTime_);
        float end = cycleTime_ + step;
        if (emissionEnabled_) {
            rateCarry_ += std::max(0.f, settings.rateOverTime) * step;
            // More than the buffer holds would be dropped anyway.
            const float cap = static_cast<float>(settings.maxParticles);
            int n = static_cast<int>(std::min(rateCarry_, cap));
            rateCarry_ = rateCarry_ > cap ? 0.f : rateCarry_ - static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
            while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= end + 1e-6f) {
                for (int i = 0; i < settings.bursts[nextBurst_].count; ++i) EmitOne();
                ++nextBurst_;
            }
        }
        cycleTime_ = end;
        remaining -= step;
        if (cycleTime_ >= duration - 1e-6f) {
            if (settings.looping) {
                cycleTime_ = 0;
                nextBurst_ = 0;
                // A new cycle's bursts at time 0 fire now, not a frame late.
                first = remaining <= 0 && !settings.bursts.empty() && settings.bursts.front().time <= 0;
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Update() {
    // Most systems of a fight wait idle for their next Play: nothing to move.
    if (playing_ || particleCount() > 0) Simulate(Time::deltaTime);
    CheckDone();
}

void ParticleSystem::CheckDone() {
    if (!recycleWhenDone || !wasAlive_ || IsAlive(true)) return;
    wasAlive_ = false;
    Pool::Recycle(gameObject());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return settings.space == ParticleSettings::Space::Local ? transform().TransformPoint(p.position) : p.position;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color over = settings.colorOverLife.Evaluate(p.age / p.lifetime);
    return {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
}

float ParticleSystem::SizeOf(const Particle& p) const { return p.size * settings.sizeOverLife.Evaluate(p.age / p.lifetime); }

}  // namespace kav
