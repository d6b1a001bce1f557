/*
 * Manages panels under one cached parent node and serves scripts with picks and timers.
 * CreatePanel raises IsLoadPaneling and requests a template; the load callback runs PlacePanel,
 * which clones it, attaches the copy, lowers the flag and calls the script. IsBeMainPanel reads
 * that flag, so a pending load counts as not being on the main screen. The random pickers all end
 * in GetDatas, and delayed calls run as routines on this component, which is how they can be
 * stopped.
 */
#include "ui/PanelManager.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "assets/ResourceManager.h"
#include "core/DefultObjectManager.h"
#include "core/Lowercase.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace tovrin {

namespace {

constexpr int kDefaultLayer = 0;
constexpr const char* kBundleExtension = ".zindle3d";

// Compares names exactly and looks one level deep; the first match in child order wins, and null
// means none.
zindle::Transform* DirectChild(zindle::Transform& node, const std::string& name) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        zindle::Transform& child = node.GetChild(i);
        if (child.GetSceneObject().GetName() == name) return &child;
    }
    return nullptr;
}

// The first four bytes of a fresh version-4 GUID, read as a little-endian signed integer: its
// first four bytes are random.
std::int32_t GuidSeed() {
    std::random_device device;
    return static_cast<std::int32_t>(device());
}

}  // namespace

zindle::Handle<zindle::Transform> PanelManager::Parent() {
    // The cache is filled only when a UI root exists, so a call made too early returns an empty
    // handle and a later call tries again.
    if (!parent) {
        auto registry = DefultObjectManager::getInstance();
        if (registry) {
            if (auto root = registry->GetUIRoot())
                parent = zindle::Handle<zindle::Transform>::FromRaw(&root->GetTransform());
        }
    }
    return parent;
}

void PanelManager::CreatePanel(const std::string& name, zindle::lua::ScriptFunction func,
                               const std::optional<std::string>& assetBundleName) {
    const std::string assetName = name + "Panel";
    // For example, name "Shop" without a bundle name loads "ShopPanel" from "shop.zindle3d"; with
    // bundle name "Common" the same asset comes from "common.zindle3d".
    const std::string bundleName = Lowercase(assetBundleName.value_or(name)) + kBundleExtension;
    auto node = Parent();
    if (node && DirectChild(*node, name)) return;
    IsLoadPaneling = true;
    auto resources = ResManager();
    if (!resources) {
        zindle::Log::Error("PanelManager.CreatePanel: no resource manager to load " + assetName);
        return;
    }
    // The callback holds a handle, not this, and checks it, so a load that finishes after the
    // manager is gone does nothing.
    auto self = zindle::Handle<PanelManager>::FromRaw(this);
    resources->LoadTemplate(
        bundleName, assetName,
        [self, assetName, bundleName, func](const ResourceManager::Assets& assets) {
            if (self) self->PlacePanel(assets, assetName, bundleName, func);
        });
}

void PanelManager::PlacePanel(const std::vector<std::shared_ptr<zindle::Object>>& assets,
                              const std::string& assetName, const std::string& bundleName,
                              const zindle::lua::ScriptFunction& func) {
    // Becomes null both for an empty result and for a first asset that isn't a scene object.
    auto panelTemplate =
        assets.empty() ? nullptr : std::dynamic_pointer_cast<zindle::SceneObject>(assets.front());
    if (!panelTemplate) {
        zindle::Log::Warning("PanelManager.CreatePanel: " + bundleName + " holds no panel " +
                             assetName);
        return;
    }
    auto copy = zindle::Clone(*panelTemplate);
    copy->SetName(assetName);
    copy->SetLayer(kDefaultLayer);
    if (auto node = Parent()) copy->GetTransform().SetParent(node.Get(), true);
    // Scale and position are local values, so they are set after parenting; they then count
    // relative to the panel parent, whatever SetParent kept.
    copy->GetTransform().SetLocalScale({1, 1, 1});
    copy->GetTransform().SetLocalPosition({0, 0, 100});
    // Lowered before the script runs, so a callback that asks IsBeMainPanel isn't blocked by its
    // own load.
    IsLoadPaneling = false;
    if (func) func.Call(copy);
}

void PanelManager::ClosePanel(const std::string& name) {
    auto node = Parent();
    if (!node) return;
    if (auto* child = DirectChild(*node, name + "Panel"))
        zindle::Engine::Current().GetScene().Destroy(child->GetSceneObject());
}

void PanelManager::SetShowGUI(bool isShow) {
    // Uses the cached member, not Parent(), so this never triggers a lookup.
    if (parent) parent->GetSceneObject().SetActive(isShow);
}

void PanelManager::ResizeImage(const zindle::Handle<zindle::SceneObject>& window, float width,
                               float height) {
    if (!window) return;
    auto* rect = dynamic_cast<zindle::RectTransform*>(&window->GetTransform());
    if (!rect) return;
    using Axis = zindle::RectTransform::Axis;
    // Passing -1 writes the current size back; for example, width -1 and height 50 change the
    // height alone.
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, width == -1 ? rect->GetRect().width : width);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, height == -1 ? rect->GetRect().height : height);
}

bool PanelManager::IsBeMainPanel() {
    if (IsLoadPaneling) return false;
    auto registry = DefultObjectManager::getInstance();
    // Without a registry or UI camera there are no panels to inspect, so the answer is true.
    if (!registry || !registry->GetGuiCamera()) return true;
    zindle::Transform& node = registry->GetGuiCamera()->GetTransform();
    if (auto* main = DirectChild(node, "MainPanel"); main && !main->GetSceneObject().activeSelf())
        return false;
    // Children 0 to 2 are not checked here, so the result depends on sibling order under the
    // camera: an active child at index 3 gives false.
    for (std::size_t i = 3; i < node.ChildCount(); ++i)
        if (node.GetChild(i).GetSceneObject().activeSelf()) return false;
    return true;
}

void PanelManager::ShowOpenEffect(const zindle::Handle<zindle::SceneObject>& panel, float nScale) {
    if (!panel) return;
    panel->SetActive(true);
    zindle::Transform& node = panel->GetTransform();
    node.SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& tweens = zindle::TweenSystem::Of(panel->GetScene()->GetEngine());
    tweens.KillTarget(node, true);
    // Only negative values fall back to 1; a scale of 0 is used as given.
    const float s = nScale < 0 ? 1.0f : nScale;
    tweens.ScaleLocal(node, {s, s, 1.0f}, 0.2f).SetEase(zindle::Ease::OutBack, 1.0f);
}

int PanelManager::GetRandomByWidgets(int widget1, int widget2, int widget3, int widget4) {
    return GetDatas({1, 2, 3, 4}, {widget1, widget2, widget3, widget4}, 1).front();
}

int PanelManager::GetRandomByNum(int num) {
    // Rejecting num below 1 also guarantees that GetDatas returns an entry for front() to read.
    if (num < 1) throw std::invalid_argument("PanelManager.GetRandomByNum: num must be at least 1");
    std::vector<int> keys(static_cast<std::size_t>(num));
    for (int i = 0; i < num; ++i) keys[static_cast<std::size_t>(i)] = i + 1;
    return GetDatas(keys, std::vector<int>(keys.size(), 25), 1).front();
}

std::vector<int> PanelManager::GetDatas(const std::vector<int>& datas,
                                        const std::vector<int>& widgets, int count) {
    if (count < 0 || static_cast<std::size_t>(count) > datas.size())
        throw std::invalid_argument("PanelManager.GetDatas: count exceeds the entries");
    // Extra weights are allowed and ignored, since the loop runs over datas.
    if (widgets.size() < datas.size())
        throw std::invalid_argument("PanelManager.GetDatas: a weight is missing");
    auto& random = zindle::Engine::Current().GetRandom();
    std::vector<std::pair<int, std::int32_t>> scored;
    for (std::size_t i = 0; i < datas.size(); ++i) {
        random.Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(GuidSeed())));
        const std::int32_t draw = random.RangeInclusive(1, 99);
        // A 32-bit product, wrapping as the original arithmetic does.
        const auto score = static_cast<std::int32_t>(static_cast<std::uint32_t>(draw) *
                                                     static_cast<std::uint32_t>(widgets[i]));
        scored.emplace_back(datas[i], score);
    }
    // A weight scales the odds without fixing the order: draws of 90 and 30 with weights 10 and 50
    // score 900 and 1500, so the second entry wins. Equal scores keep their order in datas.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> keys;
    // Takes the top of one ranking, so no position in datas is picked twice.
    for (int i = 0; i < count; ++i) keys.push_back(scored[static_cast<std::size_t>(i)].first);
    return keys;
}

std::vector<std::pair<int, int>> PanelManager::SortByValue(const std::map<int, int>* dict) {
    if (!dict) return {};
    // The map yields ascending keys and the sort is stable, so ties stay in key order: {1:5, 2:9,
    // 3:5} gives (2,9), (1,5), (3,5).
    std::vector<std::pair<int, int>> pairs(dict->begin(), dict->end());
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return pairs;
}

zindle::RoutineHandle PanelManager::StartTimedCall(float time, zindle::lua::ScriptFunction func) {
    return StartRoutine(TimedCall(time, std::move(func)));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle across the wait.
zindle::Routine PanelManager::TimedCall(float time, zindle::lua::ScriptFunction func) {
    co_await zindle::WaitForSeconds(time);
    // Dropped, not released, once called: the script host reclaims it.
    zindle::lua::ScriptFunction call = std::move(func);
    if (call) call.Call();
}

void PanelManager::StopTimedCall(zindle::RoutineHandle routine) {
    StopRoutine(routine);
}

void PanelManager::StopAllTimedCalls(zindle::RoutineHandle) {
    StopAllRoutines();
}

}  // namespace tovrin
