// Particle systems as scripts play and configure them.

#include "platform/graphics/ParticleSystem.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Play, Stop, Clear and IsAlive are each bound twice. A pointer to a member function does not
// carry C++ default arguments, so the lambda form serves a call without arguments, such as
// system:Play(), and the pointer form serves a call that passes them all.
void RegisterParticleSystems(ScriptHost& host) {
    using zindle::ParticleSystem;
    // No constructor is bound, unlike in the game's own behaviours, so this class offers scripts
    // no way to create one directly. isPlaying and particleCount are read-only because they report
    // the running state; the settings below them can be assigned.
    host.Module(zindle::lua::kEngineModule)
        .Class<ParticleSystem>("ParticleSystem")
        .Base<zindle::Behaviour>()
        .Method("Play", [](ParticleSystem& system) { system.Play(); })
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", [](ParticleSystem& system) { system.Stop(); })
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", [](ParticleSystem& system) { system.Clear(); })
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("IsAlive", [](const ParticleSystem& system) { return system.IsAlive(); })
        .Method("IsAlive", &ParticleSystem::IsAlive)
        .ReadOnly("isPlaying", &ParticleSystem::isPlaying)
        .ReadOnly("particleCount", &ParticleSystem::particleCount)
        .Property("duration", &ParticleSystem::duration)
        .Property("loop", &ParticleSystem::loop)
        .Property("startLifetime", &ParticleSystem::startLifetime)
        .Property("startSpeed", &ParticleSystem::startSpeed)
        .Property("startSize", &ParticleSystem::startSize)
        .Property("endSize", &ParticleSystem::endSize)
        .Property("startColor", &ParticleSystem::startColor)
        .Property("endColor", &ParticleSystem::endColor)
        .Property("emissionRate", &ParticleSystem::emissionRate)
        .Property("burstCount", &ParticleSystem::burstCount)
        .Property("spreadAngle", &ParticleSystem::spreadAngle);
}

}  // namespace tovrin::bindings
