/*
 * Moves its own node up and down in local y, with moveToUP keeping the direction between frames.
 */
#include "gameplay/SubMove.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"

namespace tovrin {

void SubMove::Start() {
    son = zindle::Handle<zindle::Transform>::FromRaw(&GetTransform());
}

void SubMove::Update() {
    if (!son) return;
    glm::vec3 local = son->GetLocalPosition();
    // Testing the direction as well makes each bound flip it once, even if the node is still past
    // the bound next frame.
    if (local.y <= kLowest && !moveToUP) {
        moveToUP = true;
    } else if (local.y >= kHighest && moveToUP) {
        moveToUP = false;
    }
    const float dt = static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    local.y += (moveToUP ? 1.0f : -1.0f) * dt * speed;
    son->SetLocalPosition(local);
}

void SubMove::RemapReferences(const zindle::CloneMap& map) {
    son = map.Remap(son);
}

}  // namespace tovrin
