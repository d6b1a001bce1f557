/*
 * Simulates a particle emitter: Update passes the frame time to Advance, which ages and moves the
 * live particles, drops the expired ones and then emits new ones. Emission goes through Emit,
 * which respects the capacity, and Spawn, which sets a particle's start values. Play, Stop and
 * Clear change the same state for one system or a whole tree. SizeOf and ColorOf derive a
 * particle's look from its age, so nothing about it is stored per particle.
 */
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/RandomGenerator.h"
#include "platform/scene/Engine.h"

namespace zindle {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::shared_ptr<Component> ParticleSystem::MakeCopy() const {
    // A copy starts afresh: its own Awake decides whether it plays.
    auto copy = std::make_shared<ParticleSystem>(*this);
    copy->particles_.clear();
    copy->playing_ = false;
    copy->playTime_ = 0.0f;
    copy->emissionDebt_ = 0.0f;
    return copy;
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (auto& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Awake() {
    // Starts this system alone: those below have an Awake and a playOnAwake of their own, which a
    // Play of the whole tree would override.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& system) {
        system.playing_ = true;
        system.playTime_ = 0.0f;
        system.emissionDebt_ = 0.0f;
        system.Emit(system.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& system) { system.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    // The attachment test comes before GetSceneObject is used for the search below.
    if (!withChildren || !IsAttached()) return false;
    for (auto& system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // Asks each system about itself only, since the list already covers the whole tree.
        if (system.Get() != this && system->IsAlive(false)) return true;
    }
    return false;
}

int ParticleSystem::Capacity() const {
    return std::clamp(maxParticles, 0, kMaxParticles);
}

void ParticleSystem::Emit(int count) {
    const int room = Capacity() - particleCount();
    // A negative count, or a negative room after maxParticles was lowered below the number alive,
    // emits nothing; live particles are not removed to make room.
    const int emitted = std::min(count, room);
    for (int i = 0; i < emitted; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    auto& random = Engine::Current().GetRandom();
    const glm::vec3 up = GetTransform().Up();
    const float spread = spreadAngle <= 0.0f ? 0.0f : random.Range(-spreadAngle, spreadAngle);
    // With up at (0, 1) the base angle is 90 degrees; a spread of -30 makes it 60, and a speed of
    // 200 gives a velocity of about (100, 173).
    const float angle = std::atan2(up.y, up.x) + spread * std::numbers::pi_v<float> / 180.0f;
    Particle particle;
    particle.position = GetTransform().GetPosition();
    particle.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * startSpeed;
    particle.lifetime = std::max(startLifetime, 0.0f);
    particles_.push_back(particle);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero. Going from size 32
    // to 0, a particle at a quarter of its life has size 24.
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return Lerp(startSize, endSize, std::clamp(t, 0.0f, 1.0f));
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float t =
        std::clamp(particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f, 0.0f, 1.0f);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::Advance(float dt) {
    for (auto& particle : particles_) {
        particle.age += dt;
        particle.velocity += gravity * dt;
        particle.position += glm::vec3(particle.velocity * dt, 0.0f);
    }
    // Runs before emission, so expired particles free their room in the same frame and new ones
    // are first aged in the next.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Emission covers the part of this frame that lies inside the duration.
    const float before = playTime_;
    playTime_ += dt;
    // With a duration of 1, a step from 0.99 to 1.01 counts only 0.01 seconds.
    const float emitting = std::max(0.0f, std::min(playTime_, duration) - before);
    // Owed past one frame's most, the debt is dropped: a rate too high for the cap would only
    // keep it growing. A rate that is not a number adds nothing.
    const float owed = emitting * emissionRate;
    if (owed > 0.0f) emissionDebt_ = std::min(emissionDebt_ + owed, float(kMaxEmittedPerFrame));
    // Only whole particles are emitted and the fraction is kept: at 10 per second and frames of
    // 0.016 seconds the debt grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps
    // 0.12.
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    if (playTime_ >= duration) {
        // Without the duration test, a looping system of zero duration would emit its burst in
        // every frame.
        if (loop && duration > 0.0f) {
            playTime_ = 0.0f;
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Advance(static_cast<float>(Engine::Current().GetTime().deltaTime()));
}

}  // namespace zindle
