/*
 * Gathers samples of several clips, then writes the blended result onto a transform and the
 * objects found below it. Numeric samples add up per property and path as a weighted sum beside
 * the total weight, while active flags and sprites keep one winning sample per path. Applying
 * turns each sum into a final value, mixing in what the object already shows when the weights fall
 * short of 1, and then empties both lists. Entries point at path strings inside the clips, so an
 * added clip must stay alive and unchanged until the pose is applied.
 */
#include "platform/animation/AnimationPose.h"

#include <glm/vec3.hpp>

#include "platform/graphics/ObjectRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace zindle {
namespace {

// A Graphic wins over a SpriteRenderer, in the same order as SetColorChannel, so a blend reads and
// writes the same colour. Channel 0 is r, and the index counts on from there.
float CurrentColorChannel(const SceneObject& object, int channel, bool* found) {
    *found = true;
    if (auto graphic = object.GetComponent<ui::Graphic>()) return (&graphic->color().r)[channel];
    if (auto renderer = object.GetComponent<SpriteRenderer>()) return (&renderer->color.r)[channel];
    *found = false;
    return 0.0f;
}

void SetColorChannel(SceneObject& object, int channel, float value) {
    if (auto graphic = object.GetComponent<ui::Graphic>()) {
        // The colour is copied, changed in one channel and handed back whole, so the other three
        // keep their values and the change goes through the setter.
        Color color = graphic->color();
        (&color.r)[channel] = value;
        graphic->setColor(color);
    } else if (auto renderer = object.GetComponent<SpriteRenderer>()) {
        (&renderer->color.r)[channel] = value;
    }
}

// The property's current value; `found` false when the object has nothing it applies to.
float Current(Transform& target, AnimatedProperty property, bool* found) {
    *found = true;
    switch (property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            // The subtraction gives the vector index, PositionX 0 to PositionZ 2, so the three
            // enumerators must stay consecutive and in this order; the scale and colour cases rely
            // on the same.
            return target.GetLocalPosition()[int(property) - int(AnimatedProperty::PositionX)];
        case AnimatedProperty::RotationZ:
            return target.GetLocalEulerZ();
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            return target.GetLocalScale()[int(property) - int(AnimatedProperty::ScaleX)];
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA:
            return CurrentColorChannel(target.GetSceneObject(),
                                       int(property) - int(AnimatedProperty::ColorR), found);
    }
    *found = false;
    return 0.0f;
}

void Set(Transform& target, AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            // Only one axis is replaced; the other two are read back first because the setter
            // takes the whole vector.
            glm::vec3 position = target.GetLocalPosition();
            position[int(property) - int(AnimatedProperty::PositionX)] = value;
            target.SetLocalPosition(position);
            return;
        }
        case AnimatedProperty::RotationZ:
            target.SetLocalEulerZ(value);
            return;
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            glm::vec3 scale = target.GetLocalScale();
            scale[int(property) - int(AnimatedProperty::ScaleX)] = value;
            target.SetLocalScale(scale);
            return;
        }
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA:
            SetColorChannel(target.GetSceneObject(), int(property) - int(AnimatedProperty::ColorR),
                            value);
            return;
    }
}

void SetSprite(SceneObject& object, std::shared_ptr<Sprite> sprite) {
    if (auto image = object.GetComponent<ui::Image>()) {
        // Setting is skipped when the image already shows this sprite, since a step applies its
        // sprite on each frame it is sampled.
        if (image->sprite() != sprite) image->setSprite(std::move(sprite));
    } else if (auto renderer = object.GetComponent<SpriteRenderer>()) {
        renderer->sprite = std::move(sprite);
    }
}

}  // namespace

void AnimationPose::Add(const AnimationClip& clip, float time, float weight) {
    if (weight <= 0.0f) return;
    for (const auto& binding : clip.curves()) {
        float value = binding.curve.Evaluate(time);
        auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) {
            return c.property == binding.property && *c.path == binding.path;
        });
        // Inserting at the end returns an iterator to the new channel, whose sum and weight start
        // at 0, so the two additions below serve new and known channels alike.
        if (it == channels_.end()) it = channels_.insert(it, {&binding.path, binding.property});
        it->sum += value * weight;
        it->weight += weight;
    }
    // Flags and sprites cannot be averaged, so the sample of greatest weight stays. The comparison
    // is strict: at equal weights the clip added first wins.
    auto addStep = [&](const std::string& path, bool isSprite, bool active,
                       std::shared_ptr<Sprite> sprite) {
        auto it = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) {
            return s.isSprite == isSprite && *s.path == path;
        });
        if (it == steps_.end()) {
            steps_.push_back({&path, isSprite, weight, active, std::move(sprite)});
        } else if (weight > it->weight) {
            *it = {&path, isSprite, weight, active, std::move(sprite)};
        }
    };
    for (const auto& binding : clip.actives()) {
        // A null result means there is no step value at this time, and the object is then left as
        // it is.
        if (const bool* active = StepValueAt(binding.keys, time))
            addStep(binding.path, false, *active, nullptr);
    }
    for (const auto& binding : clip.sprites()) {
        if (const auto* sprite = StepValueAt(binding.keys, time))
            addStep(binding.path, true, false, *sprite);
    }
}

void AnimationPose::ApplyTo(Transform& root) {
    for (const Channel& channel : channels_) {
        Handle<Transform> target = root.Find(*channel.path);
        if (!target) continue;
        // For weights that reach 1 this is the mean: 10 at 0.25 and 20 at 0.75 sum to 17.5,
        // divided by 1.
        float value = channel.sum / channel.weight;
        // The sum is already weighted, so only the current value is scaled: a sample of 8 at
        // weight 0.25 over a current 4 gives 4 * 0.75 + 2 = 5.
        if (channel.weight < 1.0f) {
            bool found = false;
            float current = Current(*target, channel.property, &found);
            if (!found) continue;
            value = current * (1.0f - channel.weight) + channel.sum;
        }
        Set(*target, channel.property, value);
    }
    for (Step& step : steps_) {
        Handle<Transform> target = root.Find(*step.path);
        if (!target) continue;
        if (step.isSprite) {
            // The sprite can be moved out because the steps are cleared at the end of this call.
            SetSprite(target->GetSceneObject(), std::move(step.sprite));
        } else if (target->GetSceneObject().activeSelf() != step.active) {
            target->GetSceneObject().SetActive(step.active);
        }
    }
    channels_.clear();
    steps_.clear();
}

}  // namespace zindle
