#pragma once
// A material: which shader draws with it, a tint colour and a main texture. Stored as a small
// JSON file ("*.mat.json"):
//   { "shader": "UI/Default", "color": [1, 0.5, 0, 1],
//     "texture": {"asset": "dot", "bundle": "ui/common"}, "renderQueue": 3100 }
// Every member is optional ("Default", white, no texture, queue 3000); "texture" is in the asset
// form of scene files ({"asset", "bundle"} or {"resource"}) or null. Other members are errors.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/graphics/Texture2D.h"
#include "platform/reflect/AssetRef.h"
#include "platform/scene/Object.h"

namespace zindle {

/// A material file that cannot be read; what() starts with the file's name.
class MaterialFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a material file says, before its texture is looked up.
struct MaterialDescription {
    std::string shader = "Default";
    Color color = Color::White();
    AssetRef texture;  ///< empty when the material has none
    int renderQueue = 3000;

    /// Parses a material file. Throws MaterialFileError naming `fileName`.
    static MaterialDescription Parse(std::string_view text, std::string_view fileName);
};

class Material : public Object {
  public:
    /// The queue of transparent things, the UI's among them.
    static constexpr int kDefaultRenderQueue = 3000;

    explicit Material(std::string name, MaterialDescription description = {},
                      std::shared_ptr<Texture2D> texture = nullptr);

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    /// The main texture, or null. The material holds it.
    const std::shared_ptr<Texture2D>& mainTexture() const { return texture_; }
    void setMainTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    /// Things seen by one camera with the same sorting order draw in increasing queue: a
    /// material above 3000 draws over the UI of its camera, one below it under the UI.
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }
    /// The name of the texture as the file gave it (empty when none).
    const AssetRef& textureRef() const { return textureRef_; }

  private:
    std::string shader_;
    Color color_;
    std::shared_ptr<Texture2D> texture_;
    AssetRef textureRef_;
    int renderQueue_ = kDefaultRenderQueue;
};

}  // namespace zindle
