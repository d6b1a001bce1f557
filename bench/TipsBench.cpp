// Many tips shown in one frame, at two sizes: the time per tip reads the same at both when the
// cost grows linearly with the tips already showing. The baseline clones the same template
// without the tip's tweens.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameHost.h"
#include "core/DefultObjectManager.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TipsManager.h"

namespace {

benchmark::Counter PerItem(int items) {
    return benchmark::Counter(
        items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// A host on folders of its own, with a tips root holding the template "TipItem".
struct TipsStage {
    TipsStage()
        : folder(std::filesystem::temp_directory_path() /
                 ("tovrin-tips-bench-" + std::to_string(::getpid()))),
          host(tovrin::app::HostFolders{(folder / "app").string(), (folder / "data").string()}) {
        root = zindle::SceneObject::Create("TipsRoot", nullptr, true);
        root->AddComponent<zindle::ui::Canvas>();
        item = zindle::SceneObject::Create("TipItem", root, true);
        item->AddComponent<zindle::ui::Image>();
        zindle::SceneObject::Create("Text", item, true)->AddComponent<zindle::ui::Text>();
        item->SetActive(false);
        auto objects = zindle::SceneObject::Create("DefultObjectManager")
                           ->AddComponent<tovrin::DefultObjectManager>();
        objects->TipsRoot = root;
        tips = zindle::SceneObject::Create("GameManager")->AddComponent<tovrin::TipsManager>();
    }
    ~TipsStage() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    tovrin::app::GameHost host;
    zindle::Handle<zindle::SceneObject> root;
    zindle::Handle<zindle::SceneObject> item;
    zindle::Handle<tovrin::TipsManager> tips;
};

void BareCloneTips(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TipsStage stage;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) zindle::Clone(*stage.item, stage.root.Get(), true);
        state.PauseTiming();
        for (std::size_t i = stage.root->GetTransform().ChildCount(); i-- > 1;)
            stage.host.Engine().GetScene().Destroy(
                stage.root->GetTransform().GetChild(i).GetSceneObject());
        stage.host.Engine().Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["per_tip"] = PerItem(count);
}
BENCHMARK(BareCloneTips)->Arg(250)->Arg(3000)->Unit(benchmark::kMillisecond);

void ShowTipsInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TipsStage stage;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) stage.tips->ShowTips("Coins +100");
        stage.host.Engine().Frame(1.0 / 60);
        state.PauseTiming();
        stage.host.Engine().Frame(3.0);  // every tip has lived out its 2.2 s
        stage.host.Engine().Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["per_tip"] = PerItem(count);
}
BENCHMARK(ShowTipsInOneFrame)->Arg(250)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
