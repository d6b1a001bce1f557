#pragma once
// Base of everything the UI draws: a colour, a mesh built through a vertex helper, and whether
// pointer ray casts may hit it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/IColorTarget.h"
#include "platform/ui/UIMesh.h"

namespace zindle {
class Camera;
class RectTransform;
}  // namespace zindle

namespace zindle::ui {

class Canvas;
class VertexHelper;

/// A stretch of a graphic's mesh drawn with a texture of its own: the vertices firstVertex …
/// firstVertex + vertexCount - 1 and the indices firstIndex … firstIndex + indexCount - 1, which
/// name only those vertices.
struct TexturedRun {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::shared_ptr<const Texture2D> texture;
};

/// A graphic draws its mesh in its object's rectangle; it needs a RectTransform and a Canvas
/// among its object and ancestors to be drawn or hit. The mesh is built on demand (mesh()):
/// OnPopulateMesh fills a vertex helper, then every IMeshModifier on the object rewrites it.
/// It is rebuilt when marked dirty (colour, sprite... setters do that) or when the rectangle
/// changed since the last build. The base class draws its rectangle as one quad in its colour.
///
/// Colour tweens go through IColorTarget; channels are kept unclamped (vertex colours clamp).
class Graphic : public Behaviour, public IColorTarget {
  public:
    Graphic();
    ~Graphic() override;
    Graphic(const Graphic& other);

    const Color& color() const { return color_; }
    /// Marks the mesh dirty when the colour changes.
    void setColor(const Color& color);
    /// Whether pointer ray casts may hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target);
    /// An optional material (null: the renderer's default UI drawing).
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);
    /// The texture the mesh's uv0 samples; null means plain white.
    virtual std::shared_ptr<Texture2D> mainTexture() const;
    /// For a graphic whose pictures come from several textures: the runs its current mesh is
    /// drawn in, as the last build left them. Empty (the default): the whole mesh with
    /// mainTexture(). Runs reaching past the mesh (a modifier removed triangles) are cut short.
    virtual std::span<const TexturedRun> texturedRuns() const { return {}; }

    /// The object's RectTransform, or null when it has a plain transform (or none).
    RectTransform* rectTransform() const;
    /// The nearest Canvas on the object or an ancestor, or null.
    Canvas* canvas() const;

    /// The mesh is rebuilt before it is next read.
    void SetVerticesDirty() { verticesDirty_ = true; }
    /// The material or texture changed (the renderer may re-batch); also rebuilds the mesh.
    void SetMaterialDirty() { verticesDirty_ = materialDirty_ = true; }
    void SetAllDirty() { SetMaterialDirty(); }
    /// Whether the material was marked dirty since the last TakeMaterialDirty (for renderers).
    bool TakeMaterialDirty();

    /// The current mesh in the rectangle's local space, rebuilt first if needed. The reference
    /// stays valid until the next rebuild.
    const UIMesh& mesh();
    /// Rebuilds the mesh now.
    void Rebuild();

    /// Whether a pointer at `screenPoint` (pixels from the bottom left) hits this graphic: it is
    /// active and enabled, the point lies in its rectangle as seen through `eventCamera` (null:
    /// an overlay canvas, screen pixels are world units), and every ICanvasRaycastFilter on the
    /// object and its ancestors up to the sorting canvas accepts the point. A disabled filter
    /// counts as absent; above a canvas group with ignoreParentGroups, groups are not asked.
    /// raycastTarget is not consulted here (the event system checks it).
    virtual bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera);

    glm::vec4 GetTweenColor() const override { return {color_.r, color_.g, color_.b, color_.a}; }
    void SetTweenColor(const glm::vec4& c) override { setColor({c.r, c.g, c.b, c.a}); }

    std::string TypeName() const override { return "Graphic"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    /// Fills `vertexHelper` (already cleared) with this graphic's mesh. Default: the rectangle
    /// as one quad (bottom left, top left, top right, bottom right) in the colour, uv 0 … 1.
    virtual void OnPopulateMesh(VertexHelper& vertexHelper);
    /// The rectangle in local space; an empty one without a RectTransform.
    Rect GetDrawRect() const;
    /// Whether a pointer at `screenPoint` falls on this graphic's area, before any filter is
    /// asked. Default: inside its rectangle.
    virtual bool ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera);

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    UIMesh mesh_;
    Rect builtRect_;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
};

}  // namespace zindle::ui
