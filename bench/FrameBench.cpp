// One engine frame driving many behaviours, against a bare loop making the same virtual calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

struct Counter : zindle::Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++updates; }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() { ++updates; }
    int updates = 0;
};

void BareVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        // A 1/60 s frame holds about one physics step beside the frame's own update.
        for (auto& object : objects) object->Update();
        for (auto& object : objects) object->Update();
    }
    benchmark::DoNotOptimize(objects.front()->updates);
}
BENCHMARK(BareVirtualCalls)->Arg(100)->Arg(1000);

void EngineFrame(benchmark::State& state) {
    zindle::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        zindle::SceneObject::Create("Counter")->AddComponent<Counter>();
    }
    engine.Frame(1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(EngineFrame)->Arg(100)->Arg(1000);

}  // namespace
