#pragma once
// Module tween: tweens and sequences of transforms, colours and values. Uses scene and base.
//
// The tween system: creates tweens and sequences and advances them once per frame.

#include "platform/tween/IColorTarget.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenPath.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zindle {

/// How a rotation tween gets from the current rotation to the one it is given.
enum class RotateMode {
    Fast,           ///< to the given Euler angles, each the shortest way round (at most 180°)
    FastBeyond360,  ///< to the given Euler angles as numbers: 720 about z turns twice
    WorldAxisAdd,   ///< adds the given turn about the world's axes to the current rotation
    LocalAxisAdd,   ///< adds the given turn about the object's own axes
};

class Engine;
class SceneObject;
class Transform;
class TweenRegistry;

/// Owns every tween of one engine and advances them in the engine's frame, after Update and the
/// routines and before LateUpdate (the Systems phase of Engine::Frame).
///
/// Timing: a tween advances by the frame's scaled duration (unscaled with SetUpdate(true)),
/// starting with the first frame after the one it was created in, so a tween of d seconds
/// created between frames or during a frame ends in the frame whose clock has moved d seconds
/// past that frame. It takes its start value when its delay is over and writes exactly its end
/// value when it ends; its completion callback then runs in that same frame.
///
/// Order: tweens advance in creation order, so when two write the same property in a frame the
/// one created later wins. Tweens (and callbacks) created while tweens advance start moving in
/// the next frame.
///
/// Targets: a tween of a transform or graphic targets that object; once the object is destroyed
/// the tween is dropped without writing or calling back. Main thread only.
class TweenSystem {
  public:
    /// Plugs into `engine`'s frame. Destroy it before the engine; Install gives the engine one
    /// of its own instead.
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Gives `engine` a tween system of its own (an engine service), or returns the one it has.
    static TweenSystem& Install(Engine& engine);
    /// The tween system installed in `engine`; throws std::logic_error when none is.
    static TweenSystem& Of(const Engine& engine);

    // Tweens of a transform (its target). Durations in seconds, finite and >= 0, else
    // std::invalid_argument.
    /// The local position (relative to the parent).
    TweenHandle MoveLocal(Transform& transform, glm::vec3 to, float duration);
    /// The world position.
    TweenHandle MoveWorld(Transform& transform, glm::vec3 to, float duration);
    /// The local x only; y and z stay free for others to change.
    TweenHandle MoveLocalX(Transform& transform, float to, float duration);
    TweenHandle ScaleLocal(Transform& transform, glm::vec3 to, float duration);
    /// One coordinate of the position (axis 0, 1 or 2: x, y, z), local or world; the others stay
    /// free for others to change.
    TweenHandle MoveAxis(Transform& transform, int axis, float to, float duration, bool local);

    /// The rotation, to Euler angles in degrees (world, or local with `local`) or by a turn
    /// added to it, as `mode` says. Under Fast and FastBeyond360 the angles are blended, so a
    /// tween about z alone stays flat; the Add modes turn about the fixed axis of the turn.
    TweenHandle Rotate(Transform& transform, glm::vec3 degrees, float duration,
                       RotateMode mode = RotateMode::Fast, bool local = false);

    /// Along a path from the current position through `waypoints` (world positions, or local
    /// ones with `local`) at an even speed; the ease shapes the progress along the path's length.
    /// With `orientToPath` the object turns about z so its up (local y) points along the way.
    /// Waypoints as TweenPath takes them, else std::invalid_argument. An Incremental loop holds
    /// the path's end.
    TweenHandle Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                     PathType type = PathType::Linear, bool local = false,
                     bool orientToPath = false);

    // Tweens of a graphic (its target), which must implement IColorTarget (else
    // std::invalid_argument).
    /// All four channels.
    TweenHandle ColorTo(Object& graphic, glm::vec4 to, float duration);
    /// The alpha channel only; r, g and b stay free for others to change.
    TweenHandle FadeTo(Object& graphic, float alpha, float duration);

    /// A float read and written through the given functions; no target unless SetTarget is
    /// used. The functions must stay valid while the tween lives.
    TweenHandle FloatTo(std::function<float()> getter, std::function<void(const float&)> setter,
                        float to, float duration);
    /// The same for T = float, glm::vec2, glm::vec3 or glm::vec4.
    template <class T>
    TweenHandle ValueTo(std::function<T()> getter, std::function<void(const T&)> setter,
                        const T& to, float duration);

    /// An empty sequence, to fill before the next frame (see SequenceHandle).
    SequenceHandle NewSequence();

    /// Kills every tween whose target is `target`, and every sequence holding one; with
    /// `complete`, each first jumps to its end and runs its callbacks (see TweenHandle::Kill).
    /// Returns how many top-level tweens were killed.
    int KillTarget(const Object& target, bool complete = false);
    /// The same for tweens targeting `object` itself or any of its components (its transform,
    /// its graphics).
    int KillTargetsOf(const SceneObject& object, bool complete = false);
    int KillAll(bool complete = false);

    /// Advances every tween; the engine calls it once per frame. Seconds.
    void Tick(double deltaTime, double unscaledDeltaTime);
    /// Top-level tweens and sequences still playing or waiting.
    std::size_t ActiveCount() const;
    /// For diagnosis: one line per top-level tween still playing or waiting, in creation order,
    /// naming its kind and its target (a sequence's, its tweens' targets), e.g.
    /// `sequence of 2 ("Title", "Title"), looping for ever`.
    std::vector<std::string> Describe() const;

  private:
    TweenHandle Adopt(std::unique_ptr<Tween> tween);

    Engine& engine_;
    std::shared_ptr<TweenRegistry> registry_;
    std::uint64_t hook_;
};

}  // namespace zindle
