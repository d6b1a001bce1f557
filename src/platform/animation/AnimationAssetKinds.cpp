/*
 * Turns the bytes of clip and controller files into objects and resolves the assets they refer to
 * while loading. RegisterAnimationAssetKinds enters the two decoders in the table under their kind
 * and type. In both, a reference that does not resolve puts its place in the file into `error` and
 * gives null.
 */
#include "platform/animation/AnimationAssetKinds.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/graphics/Sprite.h"
#include "platform/resource/AssetDecoder.h"

namespace zindle {
namespace {

std::shared_ptr<Object> DecodeClip(std::string name, std::string bytes, const std::string& shown,
                                   AssetResolver& resolver, std::string* error) {
    // A malformed file leaves from here as an AnimationClipError; `error` and the null result are
    // used for unresolved sprites.
    AnimationClipDescription description = AnimationClipDescription::Parse(bytes, shown);
    std::vector<std::vector<std::shared_ptr<Sprite>>> sprites;
    for (std::size_t i = 0; i < description.sprites.size(); ++i) {
        // Each binding gets a list, even one without keys, so that sprites[i][k] keeps the
        // description's indexes, as the AnimationClip constructor expects.
        auto& resolved = sprites.emplace_back();
        for (std::size_t k = 0; k < description.sprites[i].keys.size(); ++k) {
            const AssetRef& ref = description.sprites[i].keys[k].value;
            auto sprite = std::dynamic_pointer_cast<Sprite>(resolver.Resolve(ref, typeid(Sprite)));
            // The cast makes a missing asset and one of another type the same failure. For the
            // second key of the first binding the message names sprites[0].keys[1].sprite.
            if (!sprite) {
                *error = shown + ": \"sprites[" + std::to_string(i) + "].keys[" +
                         std::to_string(k) + "].sprite\": sprite " + ref.Describe() + " not found";
                return nullptr;
            }
            resolved.push_back(std::move(sprite));
        }
    }
    return std::make_shared<AnimationClip>(std::move(name), std::move(description),
                                           std::move(sprites));
}

std::shared_ptr<Object> DecodeController(std::string name, std::string bytes,
                                         const std::string& shown, AssetResolver& resolver,
                                         std::string* error) {
    auto controller = AnimatorController::Parse(bytes, shown);
    controller->SetName(std::move(name));
    for (std::size_t i = 0; i < controller->states.size(); ++i) {
        AnimatorState& state = controller->states[i];
        // A state may go without a clip; only a reference that is given has to resolve.
        if (state.clipRef.IsEmpty()) continue;
        state.clip = std::dynamic_pointer_cast<AnimationClip>(
            resolver.Resolve(state.clipRef, typeid(AnimationClip)));
        if (!state.clip) {
            *error = shown + ": \"states[" + std::to_string(i) + "].clip\": clip " +
                     state.clipRef.Describe() + " not found";
            return nullptr;
        }
    }
    return controller;
}

}  // namespace

void RegisterAnimationAssetKinds(AssetDecoders& decoders) {
    decoders.SetDecoder(AssetKind::AnimationClip, typeid(AnimationClip), DecodeClip);
    decoders.SetDecoder(AssetKind::AnimatorController, typeid(AnimatorController),
                        DecodeController);
}

}  // namespace zindle
