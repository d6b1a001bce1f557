#pragma once
// A particle emitter: textured quads born at the object, flying out along its up direction
// within a spread, growing or shrinking and changing colour over their lifetime. Drawn by the
// render system through ParticleDrawListProvider.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Color.h"
#include "platform/graphics/Texture2D.h"
#include "platform/scene/Behaviour.h"

namespace zindle {

/// Emits while playing: `burstCount` particles at once when it starts, then `emissionRate` per
/// second, for `duration` seconds (again and again with `loop`). Each particle lives
/// `startLifetime` seconds, starts at the object's world position with a speed of `startSpeed`
/// world units per second in a direction drawn within ±`spreadAngle` degrees of the object's up
/// direction, and eases linearly from `startSize` to `endSize` (world units, the quad's side)
/// and from `startColor` to `endColor`; `gravity` (world units/s²) bends its flight. Particles
/// live in world space: moving the emitter does not move those already born. At most
/// `maxParticles` (never more than kMaxParticles) live at once; emission waits while the list is
/// full, and at most kMaxEmittedPerFrame are owed to the emission rate in one frame. Time is the
/// scaled frame time, advanced in Update. Main thread only.
class ParticleSystem : public Behaviour {
  public:
    /// The most particles one system holds, whatever `maxParticles` says.
    static constexpr int kMaxParticles = 10000;
    /// The most particles the emission rate brings in one frame.
    static constexpr int kMaxEmittedPerFrame = 10000;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 200.0f;
    float startSize = 32.0f;
    float endSize = 32.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float emissionRate = 10.0f;
    int burstCount = 0;
    float spreadAngle = 180.0f;
    glm::vec2 gravity{0.0f};
    int maxParticles = 200;
    /// The picture of every particle; null draws plain quads in the particle's colour.
    std::shared_ptr<Texture2D> texture;
    /// Whether world units are screen pixels from the bottom left (as on an overlay canvas)
    /// rather than seen through the main camera.
    bool screenSpace = false;

    /// Starts emitting from the beginning of the duration (particles alive stay); with
    /// `withChildren`, every particle system below the object too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles alive live out their lives.
    void Stop(bool withChildren = true);
    /// Removes every particle alive.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Whether it is emitting or has particles alive; with `withChildren`, whether any below it
    /// does.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A live particle's current size and colour.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    std::string TypeName() const override { return "ParticleSystem"; }
    std::shared_ptr<Component> MakeCopy() const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    template <class Fn>
    void ForTree(bool withChildren, Fn&& fn);
    void Advance(float dt);
    void Spawn();
    /// How many may live at once.
    int Capacity() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    /// Fractional particles owed by the emission rate.
    float emissionDebt_ = 0.0f;
};

}  // namespace zindle
