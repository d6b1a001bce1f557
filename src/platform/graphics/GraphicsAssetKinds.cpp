/*
 * Turns the bytes of asset files into graphics objects. A texture is decoded directly from its
 * bytes, while a material first asks the resolver for the texture it names. Sprites have no
 * decoder: they are registered as a view that wraps an already loaded texture. Decoders answer a
 * failure with null and a message that begins with the asset's shown name.
 */
#include "platform/graphics/GraphicsAssetKinds.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/resource/AssetDecoder.h"

namespace zindle {
namespace {

std::shared_ptr<Object> DecodeTexture(std::string name, std::string bytes, const std::string& shown,
                                      AssetResolver&, std::string* error) {
    std::string problem;
    auto texture = Texture2D::DecodePng(bytes, std::move(name), &problem);
    if (!texture) *error = shown + ": " + problem;
    return texture;
}

std::shared_ptr<Object> DecodeMaterial(std::string name, std::string bytes,
                                       const std::string& shown, AssetResolver& resolver,
                                       std::string* error) {
    // Parse throws on a malformed file; the error string is filled only when the named texture
    // can't be resolved.
    MaterialDescription description = MaterialDescription::Parse(bytes, shown);
    std::shared_ptr<Texture2D> texture;
    if (!description.texture.IsEmpty()) {
        texture = std::dynamic_pointer_cast<Texture2D>(
            resolver.Resolve(description.texture, typeid(Texture2D)));
        // The cast also gives null when the resolver returns an object of another type.
        if (!texture) {
            *error = shown + ": texture " + description.texture.Describe() + " not found";
            return nullptr;
        }
    }
    return std::make_shared<Material>(std::move(name), std::move(description), std::move(texture));
}

std::shared_ptr<Object> WholeSprite(std::shared_ptr<Object> viewed) {
    auto texture = std::dynamic_pointer_cast<Texture2D>(std::move(viewed));
    // Null covers both a missing object and one that isn't a texture.
    if (!texture) return nullptr;
    return Sprite::WholeOf(std::move(texture));
}

}  // namespace

void RegisterGraphicsAssetKinds(AssetDecoders& decoders) {
    decoders.SetDecoder(AssetKind::Texture, typeid(Texture2D), DecodeTexture);
    decoders.SetView(AssetKind::Sprite, AssetKind::Texture, typeid(Sprite), WholeSprite);
    decoders.SetDecoder(AssetKind::Material, typeid(Material), DecodeMaterial);
}

}  // namespace zindle
