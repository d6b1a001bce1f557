#include "platform/ui/UiDrawOrder.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

namespace zindle::ui {

namespace {

struct Batch {
    Canvas* canvas;
    Canvas* root;
    Camera* camera;
    /// The graphics kept, each with its place among all of the batch's graphics.
    std::vector<std::pair<Graphic*, std::size_t>> graphics;
    std::size_t count = 0;
};

/// The first live Canvas among `components` (as SceneObject::GetComponent finds it), or null.
Canvas* FirstCanvas(const std::vector<std::shared_ptr<Component>>& components) {
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        if (auto* canvas = KindCast<Canvas>(component.get())) return canvas;
    }
    return nullptr;
}

class Collector {
  public:
    /// With `targetsOnly`, keeps only the graphics a pointer can hit (raycast targets).
    explicit Collector(bool targetsOnly) : targetsOnly_(targetsOnly) {}

    /// What VisitTargets found in a subtree: the graphics it adds to the batch it is in (a
    /// subtree without canvases), and whether it holds a canvas or a raycast target.
    struct Found {
        std::uint32_t graphics = 0;
        bool mustVisit = false;
    };

    /// Visit for raycast targets: a subtree whose note is current and holds neither a canvas
    /// nor a raycast target only adds its count of graphics to the batch, so that the depths
    /// stay places among all graphics drawn. Notes are written here.
    Found VisitTargets(SceneObject& object, Batch* batch, Canvas* root) {
        if (object.IsDestroyed() || !object.activeSelf()) return {};
        SceneObject::SubtreeNote& note = object.Note();
        if (!note.stale && !note.mustVisit) {
            if (batch != nullptr) batch->count += note.graphics;
            return {note.graphics, false};
        }
        const auto& components = object.Components();
        Found found;
        if (Canvas* canvas = FirstCanvas(components)) {
            found.mustVisit = true;
            if (!canvas->IsEnabled()) {
                note = {0, true, false};
                return found;
            }
            batch = EnterCanvas(*canvas, batch, root);
        }
        for (const auto& component : components) {
            if (component->IsDestroyed()) continue;
            auto* graphic = KindCast<Graphic>(component.get());
            if (graphic == nullptr || !graphic->IsEnabled()) continue;
            ++found.graphics;
            bool target = graphic->raycastTarget();
            found.mustVisit = found.mustVisit || target;
            if (batch == nullptr) continue;
            std::size_t place = batch->count++;
            if (target) batch->graphics.emplace_back(graphic, place);
        }
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            Found child = VisitTargets(transform.GetChild(i).GetSceneObject(), batch, root);
            found.graphics += child.graphics;
            found.mustVisit = found.mustVisit || child.mustVisit;
        }
        note = {found.graphics, found.mustVisit, false};
        return found;
    }

    void Visit(SceneObject& object, Batch* batch, Canvas* root) {
        if (object.IsDestroyed() || !object.activeSelf()) return;
        // Runs for every object of the scene: components are read in place, without handles.
        const auto& components = object.Components();
        if (Canvas* canvas = FirstCanvas(components)) {
            if (!canvas->IsEnabled()) return;
            batch = EnterCanvas(*canvas, batch, root);
        }
        if (batch != nullptr) {
            // Reached through active objects only, so an enabled graphic is active and enabled.
            for (const auto& component : components) {
                if (component->IsDestroyed()) continue;
                auto* graphic = KindCast<Graphic>(component.get());
                if (graphic == nullptr || !graphic->IsEnabled()) continue;
                std::size_t place = batch->count++;
                if (!targetsOnly_ || graphic->raycastTarget())
                    batch->graphics.emplace_back(graphic, place);
            }
        }
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            Visit(transform.GetChild(i).GetSceneObject(), batch, root);
    }

    std::vector<DrawnGraphic> Items() {
        // Camera canvases by camera depth, then overlays; then sorting order; ties keep
        // hierarchy order.
        auto key = [](const Batch& b) {
            return std::tuple(b.camera == nullptr ? 1 : 0, b.camera ? b.camera->depth() : 0.0f,
                              b.canvas->sortingOrder());
        };
        std::stable_sort(batches_.begin(), batches_.end(),
                         [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
        std::vector<DrawnGraphic> items;
        std::size_t before = 0;
        for (auto& batch : batches_) {
            Handle<Canvas> canvas = Handle<Canvas>::FromRaw(batch->canvas);
            Handle<Canvas> root = Handle<Canvas>::FromRaw(batch->root);
            Handle<Camera> camera = Handle<Camera>::FromRaw(batch->camera);
            for (auto [graphic, place] : batch->graphics) {
                items.push_back(
                    {Handle<Graphic>::FromRaw(graphic), canvas, root, camera,
                     targetsOnly_ ? 1.0f : CanvasGroup::GroupAlpha(graphic->GetSceneObject()),
                     static_cast<int>(before + place)});
            }
            before += batch->count;
        }
        return items;
    }

  private:
    /// The batch the canvas's object draws in: a new one for a root canvas or one overriding
    /// the sorting (`root` then becomes the canvas when it was none), else `batch`.
    Batch* EnterCanvas(Canvas& canvas, Batch* batch, Canvas*& root) {
        if (batch != nullptr && !canvas.overrideSorting()) return batch;
        if (root == nullptr) root = &canvas;
        batches_.push_back(std::make_unique<Batch>(Batch{&canvas, root, root->eventCamera(), {}}));
        return batches_.back().get();
    }

    bool targetsOnly_;
    std::vector<std::unique_ptr<Batch>> batches_;
};

}  // namespace

namespace {

std::vector<DrawnGraphic> Collect(const Scene& scene, bool targetsOnly) {
    Collector collector(targetsOnly);
    scene.ForEachRoot([&](SceneObject& root) {
        if (targetsOnly) {
            collector.VisitTargets(root, nullptr, nullptr);
        } else {
            collector.Visit(root, nullptr, nullptr);
        }
    });
    return collector.Items();
}

}  // namespace

std::vector<DrawnGraphic> CollectDrawOrder(const Scene& scene) {
    return Collect(scene, false);
}

std::vector<DrawnGraphic> CollectRaycastTargets(const Scene& scene) {
    return Collect(scene, true);
}

}  // namespace zindle::ui
