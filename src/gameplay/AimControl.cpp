#include "gameplay/AimControl.h"

namespace tovrin {

bool AimControl::IsAiming = false;
glm::vec3 AimControl::aimPos{0.0f};

}  // namespace tovrin
