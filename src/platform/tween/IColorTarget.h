#pragma once
// What a colour tween needs of a graphic.

#include <glm/vec4.hpp>

namespace zindle {

/// Implemented by anything whose colour can be tweened (UI graphics, sprites). Colours are
/// (r, g, b, a) floats; a tween passes its values through unclamped, and clamping channels to
/// [0, 1] is the implementer's choice. The implementer must also derive from Object, so that a
/// tween can tell when it has been destroyed.
class IColorTarget {
  public:
    virtual ~IColorTarget() = default;
    virtual glm::vec4 GetTweenColor() const = 0;
    virtual void SetTweenColor(const glm::vec4& color) = 0;
};

}  // namespace zindle
