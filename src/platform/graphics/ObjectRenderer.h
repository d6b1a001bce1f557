#pragma once
// A component that draws its object in the world, seen through the cameras.

#include <memory>

#include "platform/base/Color.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace zindle {

class Camera;
class DrawList;

/// Every enabled camera whose cullingMask holds the object's layer draws an active and enabled
/// renderer. Within one camera, renderers and the camera's canvases draw in increasing
/// (sortingLayer, sortingOrder, the shared material's renderQueue), then renderers before
/// canvases, then in hierarchy order; canvases are on sorting layer 0. Cameras draw in
/// increasing depth, overlay canvases last of all.
class ObjectRenderer : public Behaviour {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Sorting layers are numbered: a higher layer draws over a lower one whatever their
    /// sorting orders (default 0).
    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer) { sortingLayer_ = layer; }
    /// Shared with every renderer given the same material: changing it changes them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(std::shared_ptr<Material> material) {
        sharedMaterial_ = std::move(material);
        ownsMaterial_ = false;
    }
    /// This renderer's own material: on first use a copy of the shared one (or a plain one)
    /// that replaces it here alone, so changing it leaves the other renderers alone. Setting
    /// the shared material again ends the ownership.
    const std::shared_ptr<Material>& material();
    /// The shared material's queue, Material::kDefaultRenderQueue without one.
    int renderQueue() const {
        return sharedMaterial_ ? sharedMaterial_->renderQueue() : Material::kDefaultRenderQueue;
    }

    /// Appends what `camera` sees of this renderer, in screen pixels from the top left of a
    /// screen `screenHeight` pixels high.
    virtual void AppendTo(DrawList& list, const Camera& camera, float screenHeight) const = 0;

  private:
    int sortingOrder_ = 0;
    int sortingLayer_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

/// Draws its sprite (plain white without one), tinted by colour and the material's colour, as
/// a rectangle of `size` world units centred on the object, turned and scaled with it; mirrored
/// left to right with flipX and top to bottom with flipY.
class SpriteRenderer : public ObjectRenderer {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    glm::vec2 size{100.0f, 100.0f};
    bool flipX = false;
    bool flipY = false;

    void AppendTo(DrawList& list, const Camera& camera, float screenHeight) const override;

    std::string TypeName() const override { return "SpriteRenderer"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle
