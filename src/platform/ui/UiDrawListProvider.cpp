/*
 * Turns the current scene's canvas graphics and object renderers into one sorted run of draw list
 * entries, measured in screen pixels. AppendTo lays out the canvases, gathers both kinds of item
 * with a sort key each, sorts them, then hands each to its renderer, to AppendText or to
 * AppendMesh. Those two share ToScreen, which relies on the screen height AppendTo stores at the
 * start of the call. The install functions at the end hook this provider, and a canvas-aware
 * visibility test for particles, into the engine.
 */
#include "platform/ui/UiDrawListProvider.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <compare>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/graphics/ParticleDrawListProvider.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawOrder.h"

namespace zindle::ui {

namespace {

Rgba8 WithAlpha(Rgba8 color, float alpha) {
    if (alpha >= 1.0f) return color;
    const float scaled = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(color.a);
    color.a = static_cast<std::uint8_t>(std::lround(scaled));
    return color;
}

/// Where one thing drawn falls in the frame: cameras by depth with overlay canvases last, then
/// sorting order, then render queue, then renderers before canvases; ties keep their order.
struct SortKey {
    int overlay = 0;
    float cameraDepth = 0.0f;
    // Graphics leave this at 0, so a renderer on a negative layer draws under the canvases of its
    // camera's depth and one on a positive layer over them, whatever their sorting orders.
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderQueue = Material::kDefaultRenderQueue;
    int canvas = 0;
    // Compares the members in declaration order, so moving one changes what draws on top.
    auto operator<=>(const SortKey&) const = default;
};

// One entry to draw: either graphic is set, or renderer and camera are set together.
struct Drawn {
    SortKey key;
    const DrawnGraphic* graphic = nullptr;
    const ObjectRenderer* renderer = nullptr;
    const Camera* camera = nullptr;
};

// Walks depth first, parents before children. An inactive or destroyed object ends the walk for
// its whole subtree.
void CollectRenderers(SceneObject& object, std::vector<ObjectRenderer*>& found) {
    if (object.IsDestroyed() || !object.activeSelf()) return;
    for (auto& renderer : object.GetComponents<ObjectRenderer>())
        if (renderer->IsActiveAndEnabled()) found.push_back(renderer.Get());
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectRenderers(transform.GetChild(i).GetSceneObject(), found);
}

}  // namespace

UiDrawListProvider::UiDrawListProvider(Engine& engine) : engine_(engine) {}

void UiDrawListProvider::AppendTo(DrawList& list) {
    // Read anew on each call and before any drawing, because ToScreen flips y with it.
    screenHeight_ = Screen::SizeOf(engine_).y;
    Scene& scene = engine_.GetScene();
    Canvas::ForceUpdateCanvases(scene);
    // Must outlive the drawing loop and stay unchanged: the entries in order point into this
    // vector.
    const std::vector<DrawnGraphic> graphics = CollectDrawOrder(scene);
    std::vector<Drawn> order;
    order.reserve(graphics.size());
    for (const DrawnGraphic& drawn : graphics) {
        // Fully transparent groups (hidden panels) cost nothing.
        if (drawn.alpha <= 0.0f || !drawn.graphic) continue;
        // Overlay graphics share depth 0 and rank after every camera by the first member, so only
        // sorting order and render queue separate them.
        SortKey key{drawn.camera ? 0 : 1,
                    drawn.camera ? drawn.camera->depth() : 0.0f,
                    0,
                    drawn.canvas ? drawn.canvas->sortingOrder() : 0,
                    drawn.graphic->material() ? drawn.graphic->material()->renderQueue()
                                              : Material::kDefaultRenderQueue,
                    1};
        order.push_back({key, &drawn, nullptr, nullptr});
    }
    std::vector<ObjectRenderer*> renderers;
    for (auto& root : scene.Roots())
        if (root) CollectRenderers(*root, renderers);
    if (!renderers.empty()) {
        // A renderer gets one entry for each camera that sees its layer, so two matching cameras
        // draw it twice, each at its own depth.
        for (Camera* camera : Camera::allCameras()) {
            for (ObjectRenderer* renderer : renderers) {
                const int layer = renderer->GetSceneObject().GetLayer();
                // The range test comes first because shifting by a negative or too large layer is
                // undefined. A culling mask of 5 (binary 101) lets layers 0 and 2 through.
                if (layer < 0 || layer > 31 || (camera->cullingMask() & (1 << layer)) == 0)
                    continue;
                SortKey key{0,
                            camera->depth(),
                            renderer->sortingLayer(),
                            renderer->sortingOrder(),
                            renderer->renderQueue(),
                            0};
                order.push_back({key, nullptr, renderer, camera});
            }
        }
    }
    // Stability matters: graphics with equal keys keep the hierarchy order CollectDrawOrder gave
    // them, so later siblings stay on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
    for (const Drawn& item : order) {
        if (item.renderer != nullptr) {
            item.renderer->AppendTo(list, *item.camera, screenHeight_);
        } else if (dynamic_cast<Text*>(item.graphic->graphic.Get()) != nullptr) {
            AppendText(list, *item.graphic);
        } else {
            AppendMesh(list, *item.graphic);
        }
    }
}

glm::vec2 UiDrawListProvider::ToScreen(const DrawnGraphic& drawn, glm::vec3 world) const {
    // Both the camera's screen points and an overlay's world units count from the bottom left.
    glm::vec2 fromBottom =
        drawn.camera ? glm::vec2(drawn.camera->WorldToScreenPoint(world)) : glm::vec2(world);
    // With a screen 1080 high, a point 100 above the bottom lands at y 980.
    return {fromBottom.x, screenHeight_ - fromBottom.y};
}

// Converts all vertices to pixels once, then adds either one mesh with the main texture or one
// mesh for each textured run, cut from the same vertices.
void UiDrawListProvider::AppendMesh(DrawList& list, const DrawnGraphic& drawn) {
    Graphic& graphic = *drawn.graphic;
    const UIMesh& mesh = graphic.mesh();
    if (mesh.empty()) return;
    const glm::mat4 toWorld = graphic.GetTransform().LocalToWorldMatrix();
    std::vector<DrawVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const UIVertex& vertex : mesh.vertices) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(vertex.position, 1.0f));
        // UI uvs count from the texture's bottom left, the renderer's from its top left.
        vertices.push_back(DrawVertex{ToScreen(drawn, world),
                                      WithAlpha(vertex.color, drawn.alpha),
                                      {vertex.uv0.x, 1.0f - vertex.uv0.y}});
    }
    const std::span<const TexturedRun> runs = graphic.texturedRuns();
    if (runs.empty()) {
        std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
        list.AddMesh(vertices, indices, graphic.mainTexture());
        return;
    }
    std::vector<int> indices;
    for (const TexturedRun& run : runs) {
        // Runs are clamped to the mesh: with 8 vertices, a run starting at 4 and asking for 6 gets
        // 4, and one starting past the end gets none.
        const std::size_t firstVertex = std::min<std::size_t>(run.firstVertex, vertices.size());
        const std::size_t vertexCount =
            std::min<std::size_t>(run.vertexCount, vertices.size() - firstVertex);
        const std::size_t firstIndex = std::min<std::size_t>(run.firstIndex, mesh.indices.size());
        // Dividing and multiplying by 3 drops an incomplete last triangle, so 8 indices become 6.
        const std::size_t indexCount =
            std::min<std::size_t>(run.indexCount, mesh.indices.size() - firstIndex) / 3 * 3;
        if (indexCount == 0) continue;  // no indices would mean "the vertices in threes"
        indices.clear();
        // Mesh indices count from the whole mesh, but AddMesh receives only the run's vertices:
        // index 6 in a run starting at vertex 4 becomes 2.
        for (std::size_t i = firstIndex; i < firstIndex + indexCount; ++i)
            indices.push_back(static_cast<int>(mesh.indices[i]) - static_cast<int>(firstVertex));
        // AddMesh refuses an index outside the run, as it would one outside a plain mesh.
        list.AddMesh(std::span(vertices).subspan(firstVertex, vertexCount), indices, run.texture);
    }
}

void UiDrawListProvider::AppendText(DrawList& list, const DrawnGraphic& drawn) {
    // The cast is unchecked; AppendTo calls this only after its dynamic_cast has found a Text.
    auto& text = static_cast<Text&>(*drawn.graphic);
    RectTransform* rectTransform = text.rectTransform();
    if (text.text().empty() || rectTransform == nullptr) return;
    // Grows a box around the projected corners. Since y points down by now, low is the top left; a
    // rotated rectangle yields its upright bounding box.
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    bool first = true;
    for (const glm::vec3& corner : rectTransform->GetWorldCorners()) {
        const glm::vec2 point = ToScreen(drawn, corner);
        low = first ? point : glm::min(low, point);
        high = first ? point : glm::max(high, point);
        first = false;
    }
    // Font sizes are in UI units: they scale with the rectangle on its way to the screen.
    const float localHeight = rectTransform->GetRect().height;
    // A rectangle 50 units high covering 100 pixels gives scale 2, so font size 14 becomes 28. A
    // height of zero or less keeps the size unscaled and avoids dividing by zero.
    const float scale = localHeight > 0.0f ? (high.y - low.y) / localHeight : 1.0f;
    DrawText item;
    item.text = text.text();
    item.rect = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    item.fontSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
    item.color = text.color();
    // Text has no vertices to tint, so the group alpha goes into the item's colour instead.
    item.color.a *= std::clamp(drawn.alpha, 0.0f, 1.0f);
    item.alignment = text.alignment();
    item.wrap = true;
    list.AddText(std::move(item));
}

UiDrawListProvider& InstallUiDrawing(Engine& engine) {
    if (!engine.HasService<RenderSystem>())
        throw std::logic_error("InstallUiDrawing: install the RenderSystem first");
    // A repeated call reuses the existing provider, so references returned earlier stay valid.
    if (!engine.HasService<UiDrawListProvider>())
        engine.SetService(std::make_unique<UiDrawListProvider>(engine));
    UiDrawListProvider& provider = engine.Service<UiDrawListProvider>();
    // Registering again is harmless and reaches a render system installed since.
    engine.Service<RenderSystem>().AddProvider(provider, kUiDrawOrder);
    return provider;
}

void InstallParticleDrawing(Engine& engine) {
    // The zindle:: qualifier selects the graphics installer rather than this function of the same
    // name.
    zindle::InstallParticleDrawing(engine).SetShownTest([](const ParticleSystem& system) {
        // Starts at the particle system's own object and climbs to the root; one disabled canvas
        // on the way hides it, even if a nearer one is enabled. With no canvas above, it is shown.
        for (const Transform* t = &system.GetTransform(); t != nullptr; t = t->ParentPtr()) {
            auto canvas = t->GetSceneObject().GetComponent<Canvas>();
            if (canvas && !canvas->IsEnabled()) return false;
        }
        return true;
    });
}

}  // namespace zindle::ui
