/*
 * Watches the particle systems gathered at start and destroys the owning object on the first
 * update that finds none alive.
 */
#include "gameplay/ParticleAutoDestruction.h"

#include <algorithm>

#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace tovrin {

void ParticleAutoDestruction::Start() {
    systems = GetSceneObject().GetComponentsInChildren<zindle::ParticleSystem>();
}

void ParticleAutoDestruction::Update() {
    // A system destroyed with its object counts as done.
    const bool alive = std::any_of(systems.begin(), systems.end(), [](const auto& system) {
        // The handle is tested first, so IsAlive is not called through an absent one.
        return system && system->IsAlive(false);
    });
    if (!alive) zindle::Engine::Current().GetScene().Destroy(GetSceneObject());
}

}  // namespace tovrin
