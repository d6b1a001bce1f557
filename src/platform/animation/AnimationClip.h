#pragma once
// A keyframe clip: curves over time for the transform, colour and alpha of an object and its
// children, steps for their active flags and sprites, and named events. Loaded from
// "*.anim.json" files (docs/animation.md); played by Animation and Animator.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/reflect/AssetRef.h"
#include "platform/scene/Object.h"

namespace zindle {

class Sprite;

/// How time past a clip's end maps into the clip. Default means "the clip's own mode" where a
/// player sets one.
enum class WrapMode { Default, Once, Loop, PingPong };

/// The time inside a clip of `length` seconds at `time` seconds of play: Once clamps to
/// [0, length], Loop starts over at each length, PingPong runs back and forth.
float WrapTime(float time, float length, WrapMode mode);

/// What a curve drives. Rotation is the euler angle about z in degrees; colours are on the
/// object's UI graphic or sprite renderer.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
};

/// A curve and the object it drives, by its path below the animated object ("" is the object).
struct CurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

/// Value steps: each key holds until the next one.
template <class T>
struct StepKey {
    float time = 0.0f;
    T value{};
};

struct ActiveBinding {
    std::string path;
    std::vector<StepKey<bool>> keys;
};

struct SpriteBinding {
    std::string path;
    std::vector<StepKey<std::shared_ptr<Sprite>>> keys;
};

/// A point of a clip that calls the player's event listener when play passes it.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
};

/// Raised for a clip file that does not describe a clip; the message names the file and field.
class AnimationClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A clip file as read, its sprites still references (the packer checks them, the loader
/// resolves them).
struct AnimationClipDescription {
    struct SpriteSteps {
        std::string path;
        std::vector<StepKey<AssetRef>> keys;
    };
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<CurveBinding> curves;
    std::vector<ActiveBinding> actives;
    std::vector<SpriteSteps> sprites;
    std::vector<AnimationEvent> events;

    /// Parses a clip file. Throws AnimationClipError naming `fileName` and the field at fault.
    static AnimationClipDescription Parse(std::string_view text, std::string_view fileName);
};

class AnimationClip : public Object {
  public:
    AnimationClip() = default;
    /// `sprites` holds one list per sprite binding of `description`, key for key.
    AnimationClip(std::string name, AnimationClipDescription description,
                  std::vector<std::vector<std::shared_ptr<Sprite>>> sprites);

    /// Seconds; at least the time of the last key or event.
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) {
        wrapMode_ = mode == WrapMode::Default ? WrapMode::Once : mode;
    }

    const std::vector<CurveBinding>& curves() const { return curves_; }
    const std::vector<ActiveBinding>& actives() const { return actives_; }
    const std::vector<SpriteBinding>& sprites() const { return sprites_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    void AddCurve(CurveBinding binding);
    void AddEvent(AnimationEvent event);

  private:
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<CurveBinding> curves_;
    std::vector<ActiveBinding> actives_;
    std::vector<SpriteBinding> sprites_;
    std::vector<AnimationEvent> events_;
};

/// The value a step list holds at `time` (the first key's before it); null without keys.
template <class T>
const T* StepValueAt(const std::vector<StepKey<T>>& keys, float time) {
    if (keys.empty()) return nullptr;
    const T* value = &keys.front().value;
    for (const auto& key : keys) {
        if (key.time > time) break;
        value = &key.value;
    }
    return value;
}

}  // namespace zindle
