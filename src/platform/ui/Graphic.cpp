/*
 * Turns a colour and a rectangle into a cached mesh and decides whether a screen point hits the
 * graphic. Setters only raise dirty flags; the work happens when mesh() is read and finds the flag
 * set or the rectangle different from the one last built. A rebuild passes one vertex helper
 * through OnPopulateMesh and then the object's modifiers before filling the cache. Hit tests don't
 * use the mesh: they check the area, then climb the ancestors asking the raycast filters.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/SafeCall.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ICanvasRaycastFilter.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/VertexHelper.h"

namespace zindle::ui {

Graphic::Graphic() = default;

Graphic::~Graphic() = default;

// The copy builds its own mesh: a cached one belongs to the original's rectangle.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other),
      IColorTarget(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

void Graphic::setColor(const Color& color) {
    // An equal colour returns early, so a tween resting on one value doesn't force a rebuild on
    // each step.
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::setRaycastTarget(bool target) {
    if (target == raycastTarget_) return;
    raycastTarget_ = target;
    if (IsAttached()) GetSceneObject().MarkSubtreeChanged();
}

void Graphic::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetMaterialDirty();
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const {
    return material_ ? material_->mainTexture() : nullptr;
}

RectTransform* Graphic::rectTransform() const {
    if (!IsAttached()) return nullptr;
    return KindCast<RectTransform>(&GetTransform());
}

Canvas* Graphic::canvas() const {
    if (!IsAttached()) return nullptr;
    return GetSceneObject().GetComponentInParent<Canvas>().Get();
}

bool Graphic::TakeMaterialDirty() {
    // Reading clears the flag, so one change is reported to one caller only. The flag starts out
    // true, so the first call returns true even if no setter ran.
    bool dirty = materialDirty_;
    materialDirty_ = false;
    return dirty;
}

Rect Graphic::GetDrawRect() const {
    RectTransform* rect = rectTransform();
    return rect != nullptr ? rect->GetRect() : Rect{};
}

const UIMesh& Graphic::mesh() {
    if (verticesDirty_ || GetDrawRect() != builtRect_) Rebuild();
    return mesh_;
}

void Graphic::Rebuild() {
    builtRect_ = GetDrawRect();
    // Cleared before the callbacks run, so a SetVerticesDirty made during the build survives and
    // causes another rebuild at the next mesh() call.
    verticesDirty_ = false;
    VertexHelper helper;
    SafeCall(this, "OnPopulateMesh", [&] { OnPopulateMesh(helper); });
    if (IsAttached()) {
        auto components = GetSceneObject().Components();  // a modifier may add components
        for (auto& component : components) {
            auto* modifier = KindCast<IMeshModifier>(component.get());
            if (modifier == nullptr || component->IsDestroyed()) continue;
            SafeCall(component.get(), "ModifyMesh", [&] { modifier->ModifyMesh(helper); });
        }
    }
    helper.FillMesh(mesh_);
}

void Graphic::OnPopulateMesh(VertexHelper& vertexHelper) {
    Rect r = GetDrawRect();
    Color32 c = ToColor32(color_);
    vertexHelper.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
    vertexHelper.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
    vertexHelper.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
    vertexHelper.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
    // Both triangles share the diagonal from vertex 0 (bottom left) to vertex 2 (top right) and
    // wind the same way.
    vertexHelper.AddTriangle(0, 1, 2);
    vertexHelper.AddTriangle(2, 3, 0);
}

namespace {

/// Whether the canvas ends the walk of raycast filters (groups above it belong to others).
bool EndsFilterWalk(const Component& component) {
    auto* canvas = KindCast<const Canvas>(&component);
    return canvas != nullptr && (canvas->isRootCanvas() || canvas->overrideSorting());
}

}  // namespace

bool Graphic::ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera) {
    RectTransform* rect = rectTransform();
    return rect != nullptr &&
           RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) {
    if (!IsActiveAndEnabled() || !ContainsScreenPoint(screenPoint, eventCamera)) return false;
    bool ignoreParentGroups = false;
    for (const Transform* node = &GetTransform(); node != nullptr; node = node->ParentPtr()) {
        bool endHere = false;
        auto components = node->GetSceneObject().Components();
        for (auto& component : components) {
            if (component->IsDestroyed()) continue;
            // Only noted here, not acted on: the remaining components of this object are still
            // asked, and the climb stops after them.
            endHere = endHere || EndsFilterWalk(*component);
            auto* filter = KindCast<ICanvasRaycastFilter>(component.get());
            if (filter == nullptr) continue;
            auto* behaviour = KindCast<const Behaviour>(component.get());
            // A disabled canvas group is skipped before its ignoreParentGroups is read, so it
            // can't shield the graphic from groups above.
            if (behaviour != nullptr && !behaviour->IsActiveAndEnabled()) continue;
            if (auto* group = KindCast<const CanvasGroup>(component.get())) {
                if (ignoreParentGroups) continue;
                // The group that sets this is still asked itself below. Later groups are skipped,
                // while filters that aren't groups keep their say.
                ignoreParentGroups = group->ignoreParentGroups();
            }
            // Stays true if the filter throws, so a failing filter doesn't block the hit.
            bool valid = true;
            SafeCall(component.get(), "IsRaycastLocationValid",
                     [&] { valid = filter->IsRaycastLocationValid(screenPoint, eventCamera); });
            if (!valid) return false;
        }
        if (endHere) break;
    }
    return true;
}

}  // namespace zindle::ui
