#include "platform/ui/UiDrawOrder.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace zindle::ui {

namespace {

struct Batch {
    Canvas* canvas;
    Canvas* root;
    Camera* camera;
    std::vector<Graphic*> graphics;
};

/// The first live Canvas among `components` (as SceneObject::GetComponent finds it), or null.
Canvas* FirstCanvas(const std::vector<std::shared_ptr<Component>>& components) {
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(component.get())) return canvas;
    }
    return nullptr;
}

class Collector {
  public:
    void Visit(SceneObject& object, Batch* batch, Canvas* root) {
        if (object.IsDestroyed() || !object.activeSelf()) return;
        // Runs for every object of the scene: components are read in place, without handles.
        const auto& components = object.Components();
        if (Canvas* canvas = FirstCanvas(components)) {
            if (!canvas->IsEnabled()) return;
            if (batch == nullptr || canvas->overrideSorting()) {
                if (root == nullptr) root = canvas;
                batches_.push_back(
                    std::make_unique<Batch>(Batch{canvas, root, root->eventCamera(), {}}));
                batch = batches_.back().get();
            }
        }
        if (batch != nullptr) {
            // Reached through active objects only, so an enabled graphic is active and enabled.
            for (const auto& component : components) {
                if (component->IsDestroyed()) continue;
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (graphic != nullptr && graphic->IsEnabled()) batch->graphics.push_back(graphic);
            }
        }
        const Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            Visit(transform.GetChild(i).GetSceneObject(), batch, root);
    }

    std::vector<DrawnGraphic> Items(bool withAlpha) {
        // Camera canvases by camera depth, then overlays; then sorting order; ties keep
        // hierarchy order.
        auto key = [](const Batch& b) {
            return std::tuple(b.camera == nullptr ? 1 : 0, b.camera ? b.camera->depth() : 0.0f,
                              b.canvas->sortingOrder());
        };
        std::stable_sort(batches_.begin(), batches_.end(),
                         [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
        std::vector<DrawnGraphic> items;
        for (auto& batch : batches_) {
            for (Graphic* graphic : batch->graphics) {
                items.push_back(
                    {Handle<Graphic>::FromRaw(graphic), Handle<Canvas>::FromRaw(batch->canvas),
                     Handle<Canvas>::FromRaw(batch->root), Handle<Camera>::FromRaw(batch->camera),
                     withAlpha ? CanvasGroup::GroupAlpha(graphic->GetSceneObject()) : 1.0f});
            }
        }
        return items;
    }

  private:
    std::vector<std::unique_ptr<Batch>> batches_;
};

}  // namespace

std::vector<DrawnGraphic> CollectDrawOrder(const Scene& scene, bool withAlpha) {
    Collector collector;
    for (auto& root : scene.Roots())
        if (root) collector.Visit(*root, nullptr, nullptr);
    return collector.Items(withAlpha);
}

}  // namespace zindle::ui
