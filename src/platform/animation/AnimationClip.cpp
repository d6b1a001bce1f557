/*
 * Reads clip files into descriptions, builds clips from them and maps play time into a clip's
 * length. ClipReader walks the JSON and gives up at the first fault, handing the path of the
 * current member down through its methods so that the error can name it. The AnimationClip
 * constructor takes the description together with the loaded sprites and stretches the length to
 * cover the last key or event. Code that plays a clip depends on two orders: keys by time, which
 * the reader checks, and events by time, which the constructor and AddEvent establish by sorting.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/JsonFieldReader.h"
#include "platform/reflect/FieldCodec.h"

namespace zindle {
namespace {

// Reads one clip file, naming the member being read in every error.
class ClipReader : JsonFieldReader<AnimationClipError> {
  public:
    explicit ClipReader(std::string_view fileName) : JsonFieldReader(fileName) {}

    // Members left out of the file keep the description's defaults: length 0, mode Once and empty
    // lists. The length returned is the one written in the file, which may still be shorter than
    // the keys.
    AnimationClipDescription Read(std::string_view text) {
        Json json = ParseObject(text, "a clip file");
        AnimationClipDescription clip;
        for (const auto& [key, value] : json.items()) {
            if (key == "length") {
                clip.length = NonNegative(value, key);
            } else if (key == "wrapMode") {
                clip.wrapMode = ReadWrapMode(value, key);
            } else if (key == "curves") {
                ForEach(value, key, [&](const Json& item, const std::string& at) {
                    clip.curves.push_back(ReadCurve(item, at));
                });
            } else if (key == "active") {
                ForEach(value, key, [&](const Json& item, const std::string& at) {
                    clip.actives.push_back(ReadActive(item, at));
                });
            } else if (key == "sprites") {
                ForEach(value, key, [&](const Json& item, const std::string& at) {
                    clip.sprites.push_back(ReadSprites(item, at));
                });
            } else if (key == "events") {
                ForEach(value, key, [&](const Json& item, const std::string& at) {
                    clip.events.push_back(ReadEvent(item, at));
                });
            } else {
                // An unknown member is an error, so a misspelt name cannot silently drop a part of
                // the clip.
                Fail(key,
                     "unknown member (known: length, wrapMode, curves, active, sprites, events)");
            }
        }
        return clip;
    }

  private:
    // A value that is not a string matches none of the names and gets the same error. Default is
    // not accepted, so a parsed clip has a mode of its own for Animation::Restart to fall back on.
    WrapMode ReadWrapMode(const Json& value, const std::string& at) const {
        std::string name = value.is_string() ? value.get<std::string>() : "";
        if (name == "once") return WrapMode::Once;
        if (name == "loop") return WrapMode::Loop;
        if (name == "pingPong") return WrapMode::PingPong;
        Fail(at, "must be \"once\", \"loop\" or \"pingPong\"");
    }

    // Looks the name up in a table where "color.a" and "alpha" both lead to ColorA. A new property
    // needs a row here and its name in the error text below.
    AnimatedProperty ReadProperty(const Json& value, const std::string& at) const {
        static const std::pair<const char*, AnimatedProperty> kNames[] = {
            {"position.x", AnimatedProperty::PositionX},
            {"position.y", AnimatedProperty::PositionY},
            {"position.z", AnimatedProperty::PositionZ},
            {"rotation.z", AnimatedProperty::RotationZ},
            {"scale.x", AnimatedProperty::ScaleX},
            {"scale.y", AnimatedProperty::ScaleY},
            {"scale.z", AnimatedProperty::ScaleZ},
            {"color.r", AnimatedProperty::ColorR},
            {"color.g", AnimatedProperty::ColorG},
            {"color.b", AnimatedProperty::ColorB},
            {"color.a", AnimatedProperty::ColorA},
            {"alpha", AnimatedProperty::ColorA},
        };
        std::string name = Text(value, at);
        for (const auto& [known, property] : kNames) {
            if (name == known) return property;
        }
        Fail(at, "unknown property \"" + name +
                     "\" (known: position.x|y|z, rotation.z, scale.x|y|z, color.r|g|b|a, alpha)");
    }

    // Keys must come in increasing time; equal times are allowed for a jump.
    template <class Key>
    void CheckOrder(const std::vector<Key>& keys, const std::string& at) const {
        // Each key is compared with the one before it, so a list of one or none passes. Times 0,
        // 0.5, 0.5, 1 pass as well; 0, 0.5, 0.4 fail at index 2.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].time < keys[i - 1].time)
                Fail(at + "[" + std::to_string(i) + "].time", "keys must come in increasing time");
        }
    }

    // The curve is put together after all members are read, because the file may give the keys and
    // the interpolation in either order. Without a path the curve drives the animated object
    // itself.
    CurveBinding ReadCurve(const Json& value, const std::string& at) {
        CurveBinding binding;
        // A CurveBinding starts out as PositionX, so a forgotten property would go unnoticed
        // without this flag.
        bool hasProperty = false;
        auto interpolation = AnimationCurve::Interpolation::Hermite;
        std::vector<Keyframe> keys;
        Members(value, at, {"path", "property", "interpolation", "keys"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "path") {
                        binding.path = Text(member, where);
                    } else if (key == "property") {
                        binding.property = ReadProperty(member, where);
                        hasProperty = true;
                    } else if (key == "interpolation") {
                        // "hermite" needs no branch of its own, being the value set at the start;
                        // other text and values that are not strings fail.
                        std::string name = member.is_string() ? member.get<std::string>() : "";
                        if (name == "linear") {
                            interpolation = AnimationCurve::Interpolation::Linear;
                        } else if (name != "hermite") {
                            Fail(where, "must be \"linear\" or \"hermite\"");
                        }
                    } else {
                        ForEach(member, where, [&](const Json& item, const std::string& k) {
                            keys.push_back(ReadKeyframe(item, k));
                        });
                        // AnimationCurve::Evaluate finds its keys by binary search, which needs
                        // this order.
                        CheckOrder(keys, where);
                    }
                });
        if (!hasProperty) Fail(at + ".property", "missing");
        // Catches an empty list as well as a curve with no "keys" member.
        if (keys.empty()) Fail(at + ".keys", "a curve needs at least one key");
        binding.curve = AnimationCurve(std::move(keys), interpolation);
        return binding;
    }

    Keyframe ReadKeyframe(const Json& value, const std::string& at) {
        Keyframe key;
        // The flags tell a written 0 from a missing member. Tangents may be left out and then keep
        // the Keyframe's defaults.
        bool hasTime = false, hasValue = false;
        Members(value, at, {"time", "value", "inTangent", "outTangent"},
                [&](const std::string& name, const Json& member, const std::string& where) {
                    if (name == "time") {
                        key.time = NonNegative(member, where);
                        hasTime = true;
                    } else if (name == "value") {
                        key.value = Number(member, where);
                        hasValue = true;
                    } else if (name == "inTangent") {
                        key.inTangent = Number(member, where);
                    } else {
                        key.outTangent = Number(member, where);
                    }
                });
        if (!hasTime) Fail(at + ".time", "missing");
        if (!hasValue) Fail(at + ".value", "missing");
        return key;
    }

    // {"path", "keys": [{"time", <valueName>}]} with each value read by `readValue`.
    template <class T, class ReadValue>
    std::vector<StepKey<T>> ReadSteps(const Json& value, const std::string& at,
                                      const char* valueName, std::string* path,
                                      ReadValue&& readValue) {
        // Shared by the active and sprite steps, which differ in the type and member name of their
        // value. `readValue` is given the value's path too, so its errors are as exact as those
        // raised here.
        std::vector<StepKey<T>> keys;
        bool hasKeys = false;
        Members(value, at, {"path", "keys"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "path") {
                        *path = Text(member, where);
                        // Leaves only the lambda; the remaining members are still read.
                        return;
                    }
                    hasKeys = true;
                    ForEach(member, where, [&](const Json& item, const std::string& k) {
                        StepKey<T> step;
                        bool hasTime = false, hasValue = false;
                        Members(
                            item, k, {"time", valueName},
                            [&](const std::string& name, const Json& field, const std::string& w) {
                                if (name == "time") {
                                    step.time = NonNegative(field, w);
                                    hasTime = true;
                                } else {
                                    step.value = readValue(field, w);
                                    hasValue = true;
                                }
                            });
                        if (!hasTime) Fail(k + ".time", "missing");
                        if (!hasValue) Fail(k + "." + valueName, "missing");
                        keys.push_back(std::move(step));
                    });
                    // StepValueAt stops at the first key later than the time asked for. With key
                    // times 0, 2, 1 it would stop at 2 when asked for 1.5 and never see the key at
                    // 1.
                    CheckOrder(keys, where);
                });
        if (!hasKeys || keys.empty()) Fail(at + ".keys", "needs at least one key");
        return keys;
    }

    ActiveBinding ReadActive(const Json& value, const std::string& at) {
        ActiveBinding binding;
        binding.keys = ReadSteps<bool>(value, at, "value", &binding.path,
                                       [&](const Json& field, const std::string& where) {
                                           // The type is tested before the conversion, so a number
                                           // or the text "true" is refused with the key's place in
                                           // the message.
                                           if (!field.is_boolean())
                                               Fail(where, "must be true or false");
                                           return field.get<bool>();
                                       });
        return binding;
    }

    AnimationClipDescription::SpriteSteps ReadSprites(const Json& value, const std::string& at) {
        AnimationClipDescription::SpriteSteps binding;
        binding.keys = ReadSteps<AssetRef>(value, at, "sprite", &binding.path,
                                           [&](const Json& field, const std::string& where) {
                                               // A fault in the reference is raised again through
                                               // Fail, which adds the file and the key's place, so
                                               // it reaches the caller as the same error type as
                                               // other faults.
                                               try {
                                                   return field_detail::ReadAssetForm(field);
                                               } catch (const FieldError& error) {
                                                   Fail(where, error.what());
                                               }
                                           });
        return binding;
    }

    AnimationEvent ReadEvent(const Json& value, const std::string& at) {
        AnimationEvent event;
        // Time and function name are required; the two parameters are optional and otherwise stay
        // an empty text and 0.
        bool hasTime = false, hasName = false;
        Members(value, at, {"time", "functionName", "stringParameter", "floatParameter"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "time") {
                        event.time = NonNegative(member, where);
                        hasTime = true;
                    } else if (key == "functionName") {
                        event.functionName = Text(member, where);
                        hasName = true;
                    } else if (key == "stringParameter") {
                        event.stringParameter = Text(member, where);
                    } else {
                        event.floatParameter = Number(member, where);
                    }
                });
        if (!hasTime) Fail(at + ".time", "missing");
        if (!hasName) Fail(at + ".functionName", "missing");
        return event;
    }
};

}  // namespace

float WrapTime(float time, float length, WrapMode mode) {
    // A clip without length has the single time 0; fmod by 0 would give NaN.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of `time`, so a negative remainder is moved up by one length.
            // With length 2, time 5 gives 1 and time -0.5 gives 1.5; time 2 already counts as the
            // start of the next round and gives 0.
            float wrapped = std::fmod(time, length);
            return wrapped < 0.0f ? wrapped + length : wrapped;
        }
        case WrapMode::PingPong: {
            // A round runs there and back, so it takes twice the length, and its second half is
            // mirrored. With length 2, time 3 gives 4 - 3 = 1; time -1 first becomes 3 and then
            // also gives 1.
            float wrapped = std::fmod(time, 2.0f * length);
            if (wrapped < 0.0f) wrapped += 2.0f * length;
            return wrapped <= length ? wrapped : 2.0f * length - wrapped;
        }
        // There is no clip to ask for its mode here, so Default clamps like Once.
        case WrapMode::Default:
        case WrapMode::Once:
            break;
    }
    return std::clamp(time, 0.0f, length);
}

AnimationClipDescription AnimationClipDescription::Parse(std::string_view text,
                                                         std::string_view fileName) {
    return ClipReader(fileName).Read(text);
}

// The initializer list moves the curves, actives and events out of `description` but leaves its
// sprites, which the first loop still reads. `length_` begins as the described length and is only
// ever raised: a length of 1 with a last key at 1.5 and an event at 2 ends up as 2.
AnimationClip::AnimationClip(std::string name, AnimationClipDescription description,
                             std::vector<std::vector<std::shared_ptr<Sprite>>> sprites)
    : length_(description.length),
      wrapMode_(description.wrapMode),
      curves_(std::move(description.curves)),
      actives_(std::move(description.actives)),
      events_(std::move(description.events)) {
    SetName(std::move(name));
    for (std::size_t i = 0; i < description.sprites.size(); ++i) {
        SpriteBinding binding{description.sprites[i].path, {}};
        for (std::size_t k = 0; k < description.sprites[i].keys.size(); ++k) {
            // A sprite that `sprites` does not hold becomes a null value instead of a read past
            // the end; the key and its time are kept.
            binding.keys.push_back(
                {description.sprites[i].keys[k].time,
                 i < sprites.size() && k < sprites[i].size() ? sprites[i][k] : nullptr});
            length_ = std::max(length_, binding.keys.back().time);
        }
        sprites_.push_back(std::move(binding));
    }
    for (const auto& binding : curves_) length_ = std::max(length_, binding.curve.EndTime());
    for (const auto& binding : actives_) {
        // back() needs at least one key. Curves need no such test, as EndTime gives 0 for an empty
        // one.
        if (!binding.keys.empty()) length_ = std::max(length_, binding.keys.back().time);
    }
    for (const auto& event : events_) length_ = std::max(length_, event.time);
    // The sort is stable, so events at the same time keep the order they have in the description.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// The length grows with the curve but never shrinks, so a clip built in code gets its length from
// what is added. Keys are not checked here: they must already be in time order, as EndTime takes
// the last one.
void AnimationClip::AddCurve(CurveBinding binding) {
    length_ = std::max(length_, binding.curve.EndTime());
    curves_.push_back(std::move(binding));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    length_ = std::max(length_, event.time);
    events_.push_back(std::move(event));
    // Sorting again on each call lets events be added in any order of time; those at the same time
    // stay in the order they were added.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace zindle
