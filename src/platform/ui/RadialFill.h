#pragma once
// The mesh of a pie-shaped part of a rectangle, for radially filled images.

#include "platform/base/Rect.h"
#include "platform/ui/VertexHelper.h"

#include <glm/vec2.hpp>

namespace zindle::ui {

/// Adds the part of `rect` swept from `centre` (inside the rectangle or on its border) by the
/// angle `sweepDegrees` starting at `startDegrees` (0 points right, counter-clockwise
/// positive; a negative sweep turns clockwise), as a triangle fan around the centre. Texture
/// coordinates map `rect` linearly onto `uv`. Adds nothing for a zero sweep; sweeps are
/// limited to one full turn.
void AddRadialFill(VertexHelper& vertexHelper, const Rect& rect, const Rect& uv, glm::vec2 centre,
                   float startDegrees, float sweepDegrees, Color32 color);

}  // namespace zindle::ui
