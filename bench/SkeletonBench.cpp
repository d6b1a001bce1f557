// One frame of skeletal animation for many skeletons: each one's animation state advanced and
// applied (two tracks, one of them mixing), its world transforms and every slot's world vertices
// computed, as the skeleton components do each frame. "allocs" counts the allocations of one
// frame of all of them, which should be none once warmed up.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

namespace {

// A chain of ten bones, a region on each and a weighted mesh; "swing" keys every bone kind and
// every slot kind, "blink" toggles an attachment and raises an event.
std::string BenchSkeletonFile() {
    std::string bones = R"({"name": "b0"})";
    std::string slots, skin, swing;
    for (int i = 1; i < 10; ++i) {
        std::string name = "b" + std::to_string(i);
        bones += R"(, {"name": ")" + name + R"(", "parent": "b)" + std::to_string(i - 1) +
                 R"(", "x": 20, "rotation": 5})";
    }
    for (int i = 0; i < 10; ++i) {
        std::string name = "b" + std::to_string(i);
        slots += std::string(i ? ", " : "") + R"({"name": ")" + name + R"(", "bone": ")" + name +
                 R"(", "attachment": "r"})";
        skin += std::string(i ? ", " : "") + R"(")" + name +
                R"(": {"r": {"sprite": {"asset": "r", "bundle": "b"}, "width": 10, "height": 30}})";
        swing += std::string(i ? ", " : "") + R"(")" + name + R"(": {
          "rotate": [{"time": 0, "angle": -10, "curve": [0.25, 0, 0.75, 1]}, {"time": 0.5, "angle": 10}, {"time": 1, "angle": -10}],
          "translate": [{"time": 0}, {"time": 1, "x": 4, "y": 2}],
          "scale": [{"time": 0}, {"time": 0.5, "x": 1.1, "y": 0.9}, {"time": 1}],
          "shear": [{"time": 0}, {"time": 1, "x": 3}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots +
           R"(, {"name": "mesh", "bone": "b5", "attachment": "m"}],
      "skins": {"default": {)" +
           skin + R"(, "mesh": {"m": {"type": "mesh", "sprite": {"asset": "m", "bundle": "b"},
        "triangles": [0, 1, 2, 0, 2, 3],
        "vertices": [{"uv": [0, 0], "weights": [{"bone": "b4", "x": 0, "weight": 0.5}, {"bone": "b5", "x": -20, "weight": 0.5}]},
                     {"uv": [1, 0], "weights": [{"bone": "b5", "x": 10, "weight": 0.5}, {"bone": "b6", "x": -10, "weight": 0.5}]},
                     {"uv": [1, 1], "x": 10, "y": 10}, {"uv": [0, 1], "x": 0, "y": 10}]},
                     "e": {"type": "mesh", "sprite": {"asset": "m", "bundle": "b"}, "triangles": [0, 1, 2],
        "vertices": [{"uv": [0, 0]}, {"uv": [1, 0], "x": 5}, {"uv": [0, 1], "y": 5}]}}}},
      "events": {"blink": {}},
      "mix": {"default": 0.2},
      "animations": {
        "swing": {"bones": {)" +
           swing + R"(},
                  "slots": {"b0": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0.5, 0.5, 1]}]}}},
        "sway": {"bones": {"b0": {"rotate": [{"time": 0}, {"time": 2, "angle": 30}]}}},
        "blink": {"slots": {"mesh": {"attachment": [{"time": 0, "name": "e"}, {"time": 0.1, "name": "m"}]}},
                  "drawOrder": [{"time": 0}], "events": [{"time": 0.05, "name": "blink"}]}
      }})";
}

struct Posed {
    explicit Posed(const std::shared_ptr<const zindle::SkeletonData>& data)
        : skeleton(data), state(data) {}
    zindle::Skeleton skeleton;
    zindle::AnimationState state;
};

void SkeletonFrame(benchmark::State& state) {
    auto data = zindle::SkeletonData::Parse(BenchSkeletonFile(), "Bench.skel.json");
    std::vector<std::unique_ptr<Posed>> objects;
    int events = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto posed = std::make_unique<Posed>(data);
        posed->state.OnEvent = [&events](zindle::TrackEntry&, const zindle::SkeletonEvent&) {
            ++events;
        };
        posed->state.SetAnimation(0, "sway", true);
        posed->state.Update(0.1f);
        // Track 0 mixes from sway to swing for a long while; track 1 loops its blink.
        posed->state.SetAnimation(0, "swing", true)->MixDuration = 1e6f;
        posed->state.SetAnimation(1, "blink", true);
        objects.push_back(std::move(posed));
    }
    std::vector<zindle::SkeletonVertex> vertices;
    auto frame = [&] {
        for (auto& posed : objects) {
            posed->state.Update(1.0f / 60.0f);
            posed->state.Apply(posed->skeleton);
            posed->skeleton.UpdateWorldTransform();
            for (int slot : posed->skeleton.DrawOrder()) {
                posed->skeleton.ComputeWorldVertices(slot, vertices);
                benchmark::DoNotOptimize(vertices.data());
            }
        }
    };
    for (int i = 0; i < 120; ++i) frame();  // warm-up: every vector grown, every loop passed
    std::size_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before) /
                               static_cast<double>(state.iterations());
    state.counters["events"] = events;
}
BENCHMARK(SkeletonFrame)->Arg(50);

}  // namespace
