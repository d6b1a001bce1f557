// Drawing many small quads through a DrawList and the Renderer, against the bare SDL calls
// drawing the same vertices into the same kind of offscreen software renderer.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/Renderer.h"

namespace {

// Small quads on a small screen, so the per-quad cost outside rasterising shows.
constexpr int kScreen = 256;
constexpr float kQuad = 4;

zindle::Rect QuadAt(int i) {
    float x = static_cast<float>((i * 7) % (kScreen - 4));
    float y = static_cast<float>((i * 13) % (kScreen - 4));
    return {x, y, kQuad, kQuad};
}

zindle::Rgba8 ColourOf(int i) {
    return {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11), 200, 255};
}

void BareRenderGeometry(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < state.range(0); ++i) {
        zindle::Rect r = QuadAt(i);
        zindle::Rgba8 c = ColourOf(i);
        SDL_Color color{c.r, c.g, c.b, c.a};
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{r.xMin(), r.yMin()}, color, {0, 0}});
        vertices.push_back({{r.xMax(), r.yMin()}, color, {1, 0}});
        vertices.push_back({{r.xMax(), r.yMax()}, color, {1, 1}});
        vertices.push_back({{r.xMin(), r.yMax()}, color, {0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderFlush(renderer);
    }
    benchmark::DoNotOptimize(surface->pixels);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BareRenderGeometry)->Arg(100)->Arg(1000);

void FillList(zindle::DrawList& list, int quads) {
    list.Clear();
    for (int i = 0; i < quads; ++i) list.AddQuad(QuadAt(i), ColourOf(i));
}

// The list is built anew every frame, as the UI does.
void DrawListBuiltEachFrame(benchmark::State& state) {
    auto renderer = zindle::Renderer::CreateOffscreen(kScreen, kScreen);
    zindle::DrawList list;
    for (auto _ : state) {
        FillList(list, static_cast<int>(state.range(0)));
        renderer->Draw(list);
        renderer->Present();
    }
}
BENCHMARK(DrawListBuiltEachFrame)->Arg(100)->Arg(1000);

// Drawing alone: the renderer's own cost over the bare call.
void DrawListDrawOnly(benchmark::State& state) {
    auto renderer = zindle::Renderer::CreateOffscreen(kScreen, kScreen);
    zindle::DrawList list;
    FillList(list, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        renderer->Draw(list);
        renderer->Present();
    }
}
BENCHMARK(DrawListDrawOnly)->Arg(100)->Arg(1000);

}  // namespace
