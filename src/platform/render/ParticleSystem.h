#pragma once
// ParticleSystem: an emitter on an object. It emits particles in bursts and
// at a rate over its duration (once, or looping until stopped), moves them
// with gravity and drag over their lifetime, and WorldRenderer draws them
// with their size and colour over life, ordered with the meshes by
// sortingOrder and depth.
//
//     ps->Play();        // (again: restarts the cycle; particles out stay)
//     ps->Stop();        // no more emission; particles out fade naturally
//     ps->Emit(12);      // 12 at once, playing or not
//     ps->isPlaying();   // emitting, or particles still alive
//
// World-space particles stay where they were born when the object moves;
// local-space particles move with it. Particles live in a buffer of
// `settings.maxParticles` made once, so a steady effect allocates nothing;
// emission beyond it is dropped. Randomness comes from the system's own
// generator, so effects never change the game's random sequence.
//
// Simulated in Update on game time (slow motion slows them). Deactivating
// the object clears its particles. With `recycleWhenDone`, a system that has
// finished (not playing, no particle left) sends its effect's root object
// back to its pool (Pool::Recycle) — the way pooled one-shot effects return.
// In a headless run (Application::headless) particles only age: they are
// neither placed nor moved, and live and end exactly as they would drawn.
// Their age is kept per batch (the particles made between two frames age
// together), so a frame costs one addition per batch and one step per
// particle that ends; Particle::age stays 0 there, and particles() lists a
// batch's particles in the order they end.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/ParticleSettings.h"

#include <cstdint>
#include <vector>

namespace kav {

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;  ///< world, or local to the object in local space
        Vector2 velocity;  ///< world units per second, in the same space
        float age = 0, lifetime = 1;
        float size = 0.3f;
        float rotation = 0, angularVelocity = 0;
        Color color;
    };

    ParticleSettings settings;
    /// Set on the effect's root system: send the root back to its pool when
    /// the whole effect (root and children) has finished.
    bool recycleWhenDone = false;

    ParticleSystem();
    explicit ParticleSystem(ParticleSettings s);

    /// Starts emitting from the start of a cycle (after the start delay); with
    /// `withChildren` every system under this object plays too.
    void Play(bool withChildren = true);
    /// Ends emission; with `clear` the particles out vanish at once.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (dropped beyond maxParticles).
    void Emit(int count);
    /// Turns emission on or off without restarting the cycle (a trail that
    /// follows a flight); particles out live on.
    void SetEmission(bool on) { emissionEnabled_ = on; }
    bool emissionEnabled() const { return emissionEnabled_; }

    /// Emitting, or particles still alive (this system only).
    bool isPlaying() const { return playing_ || particleCount() > 0; }
    /// Emitting, or particles alive, here or under this object.
    bool IsAlive(bool withChildren = true) const;
    bool isEmitting() const { return playing_ && emissionEnabled_; }
    int particleCount() const { return static_cast<int>(particles_.size() - ended_); }
    /// The particles alive.
    const std::vector<Particle>& particles() const;
    /// Seconds into the current cycle (negative during the start delay).
    float cycleTime() const { return cycleTime_; }

    /// Advances by `dt` seconds of game time (Update calls it with deltaTime).
    void Simulate(float dt);
    /// A particle's world position (local ones through the object's transform).
    Vector3 WorldPosition(const Particle& p) const;
    /// Colour and size of a particle at its age (what is drawn).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Reserve();
    void ClearParticles();
    void AgeDrawn(float dt);
    void AgeHeadless(float dt);
    void DropEnded() const;
    void EmitOne();
    float Rand(float lo, float hi);
    float Rand(FloatRange r) { return Rand(r.min, r.max); }
    void CheckDone();

    // Headless: the particles made between two frames, aged together. They
    // follow each other in particles_ in order of lifetime, so those that
    // have ended are the batch's first ones; the living are [first, end).
    struct Batch {
        float age = 0;
        float nextEnd = 0;  ///< the lifetime of `first`: the batch's next particle to end
        uint32_t first = 0, end = 0;
    };

    // Headless, ended particles stay in particles_ (before their batch's
    // `first`) until they are many or the list is read: mutable for that.
    mutable std::vector<Particle> particles_;
    mutable std::vector<Batch> batches_;
    mutable size_t ended_ = 0;   ///< ended particles still in particles_
    mutable size_t batched_ = 0; ///< particles_ up to here belong to a batch
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emissionEnabled_ = true;
    bool wasAlive_ = false;
    uint64_t rng_;
};

}  // namespace kav
