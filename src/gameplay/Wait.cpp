/*
 * Turns its object about z by UpdateAngle degrees per Update call, unscaled by frame time.
 */
#include "gameplay/Wait.h"

namespace tovrin {

void Wait::Start() {
    NowAngle = 0.0f;
}

void Wait::Update() {
    NowAngle += UpdateAngle;
    GetTransform().SetEulerAngles({0.0f, 0.0f, NowAngle});
}

}  // namespace tovrin
