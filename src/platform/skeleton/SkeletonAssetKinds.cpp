/*
 * Turns the bytes of a skeleton file into a SkeletonDataAsset. The text is parsed first, then the
 * sprites it refers to are resolved one by one; a single unresolved sprite fails the load with a
 * message and a null result.
 */
#include "platform/skeleton/SkeletonAssetKinds.h"

#include "platform/graphics/Sprite.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace zindle {
namespace {

std::shared_ptr<Object> DecodeSkeleton(std::string name, std::string bytes,
                                       const std::string& shown, AssetResolver& resolver,
                                       std::string* error) {
    auto data = SkeletonData::Parse(bytes, shown);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const AssetRef& ref : data->Sprites()) {
        auto sprite = std::dynamic_pointer_cast<Sprite>(resolver.Resolve(ref, typeid(Sprite)));
        if (!sprite) {
            *error = shown + ": sprite " + ref.Describe() + " not found";
            return nullptr;
        }
        // Kept in the order of data->Sprites(), because an attachment's spriteIndex is later used
        // as an index into this list.
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SkeletonDataAsset>(std::move(name), std::move(data),
                                               std::move(sprites));
}

}  // namespace

void RegisterSkeletonAssetKinds(AssetDecoders& decoders) {
    decoders.SetDecoder(AssetKind::SkeletonData, typeid(SkeletonDataAsset), DecodeSkeleton);
}

}  // namespace zindle
