// Destroying many objects in one frame, and many routines ending in one pass, at two sizes each:
// the time per object (per routine) reads the same at both sizes when the cost grows linearly.
// The baseline frees the same number of plain heap objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace {

struct Mortal : zindle::Behaviour {
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Seconds per item, shown as a time per object beside the usual per-iteration time.
benchmark::Counter PerItem(int items) {
    return benchmark::Counter(
        items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Plain {
    virtual ~Plain() = default;
    int value = 0;
};

void BareFree(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<Plain>> objects;
        for (int i = 0; i < count; ++i) objects.push_back(std::make_shared<Plain>());
        state.ResumeTiming();
        objects.clear();
    }
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(BareFree)->Arg(1000)->Arg(8000);

// Every object a root with one behaviour, all destroyed in the same frame (a level unloading
// by hand); the frame that carries the destroys out is timed.
void DestroyInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    zindle::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<zindle::Handle<zindle::SceneObject>> objects;
        objects.reserve(count);
        for (int i = 0; i < count; ++i) {
            objects.push_back(engine.GetScene().CreateObject("Mortal"));
            objects.back()->AddComponent<Mortal>();
        }
        engine.Frame(1.0 / 60);
        for (auto& object : objects) engine.GetScene().Destroy(*object);
        state.ResumeTiming();
        engine.Frame(1.0 / 60);
    }
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(DestroyInOneFrame)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same objects as children of one parent, destroyed one by one.
void DestroyChildrenInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    zindle::Engine engine;
    auto parent = engine.GetScene().CreateObject("Parent");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<zindle::Handle<zindle::SceneObject>> objects;
        objects.reserve(count);
        for (int i = 0; i < count; ++i) {
            objects.push_back(engine.GetScene().CreateObject("Mortal", parent.Get()));
            objects.back()->AddComponent<Mortal>();
        }
        engine.Frame(1.0 / 60);
        for (auto& object : objects) engine.GetScene().Destroy(*object);
        state.ResumeTiming();
        engine.Frame(1.0 / 60);
    }
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(DestroyChildrenInOneFrame)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

zindle::Routine WaitOneFrame() {
    co_await zindle::NextFrame();
}

// Routines that all end in the same frame pass.
void RoutinesEndInOnePass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    zindle::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) engine.Routines().Start(WaitOneFrame(), nullptr);
        state.ResumeTiming();
        engine.Frame(1.0 / 60);
    }
    state.counters["per_routine"] = PerItem(count);
}
BENCHMARK(RoutinesEndInOnePass)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
