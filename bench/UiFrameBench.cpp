// An engine frame with the UI event system and a pointer held over a canvas of many graphics,
// against a bare loop testing the pointer against the same number of rectangles.

#include <benchmark/benchmark.h>

#include <glm/vec2.hpp>

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"

namespace {

/// Stands in for the gameplay components a stage piece carries beside its graphic.
struct Piece : zindle::Behaviour {};
struct Mover : zindle::Behaviour {};

glm::vec2 PlaceOf(int i) {
    return {static_cast<float>((i * 37) % 900 - 450), static_cast<float>((i * 53) % 1600 - 800)};
}

void BarePointerHitTest(benchmark::State& state) {
    struct Box {
        glm::vec2 min, max;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < state.range(0); ++i) {
        glm::vec2 centre = PlaceOf(i) + glm::vec2(540, 960);
        boxes.push_back({centre - glm::vec2(20), centre + glm::vec2(20)});
    }
    glm::vec2 pointer(540, 1200);
    std::vector<int> hits;
    for (auto _ : state) {
        hits.clear();
        for (std::size_t i = boxes.size(); i-- > 0;) {
            const Box& b = boxes[i];
            if (pointer.x >= b.min.x && pointer.x <= b.max.x && pointer.y >= b.min.y &&
                pointer.y <= b.max.y)
                hits.push_back(static_cast<int>(i));
        }
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BarePointerHitTest)->Arg(100)->Arg(300);

/// One frame of an overlay canvas holding `range(0)` 40 x 40 images (each with two more
/// behaviours) and a HUD row laid out by a group, while a finger is held on the screen.
void UiFrameWithPointer(benchmark::State& state) {
    zindle::Engine engine;
    zindle::ui::EventSystem::Install(engine);
    auto canvas = zindle::SceneObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<zindle::ui::Canvas>();
    auto hud = zindle::SceneObject::Create("Hud", canvas.Get(), true);
    static_cast<zindle::RectTransform&>(hud->GetTransform()).setSizeDelta({600, 80});
    hud->AddComponent<zindle::ui::HorizontalLayoutGroup>()->spacing = 10;
    for (int i = 0; i < 5; ++i) {
        auto cell = zindle::SceneObject::Create("Cell", hud.Get(), true);
        static_cast<zindle::RectTransform&>(cell->GetTransform()).setSizeDelta({80, 80});
        cell->AddComponent<zindle::ui::Image>();
    }
    auto field = zindle::SceneObject::Create("Field", canvas.Get(), true);
    for (int i = 0; i < state.range(0); ++i) {
        auto piece = zindle::SceneObject::Create("Piece" + std::to_string(i), field.Get(), true);
        auto& rect = static_cast<zindle::RectTransform&>(piece->GetTransform());
        rect.setSizeDelta({40, 40});
        rect.setAnchoredPosition(PlaceOf(i));
        piece->AddComponent<zindle::ui::Image>();
        piece->AddComponent<Piece>();
        piece->AddComponent<Mover>();
    }
    zindle::Input::Of(engine).BeginTouch({540, 1200});
    engine.Frame(1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(UiFrameWithPointer)->Arg(100)->Arg(300);

}  // namespace
