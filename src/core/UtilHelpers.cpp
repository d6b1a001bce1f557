/*
 * Small helpers that mostly hand a call on to the engine's generator, scene, log or application.
 * None keeps state of its own: those that need the engine look it up through Engine::Current() on
 * each call, so one must be running by then. Peer works by calling Child on the parent.
 */
#include <chrono>
#include <filesystem>

#include "core/AppConst.h"
#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"

namespace tovrin {

namespace fs = std::filesystem;

int Util::Random(int min, int max) {
    return zindle::Engine::Current().GetRandom().Range(min, max);
}

float Util::Random(float min, float max) {
    return zindle::Engine::Current().GetRandom().Range(min, max);
}

std::string Util::Uid(const std::string& uid) {
    // "item_12_7" gives "7", and a text ending in "_" gives an empty one.
    const auto last = uid.rfind('_');
    return last == std::string::npos ? uid : uid.substr(last + 1);
}

std::int64_t Util::GetTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

zindle::Handle<zindle::SceneObject> Util::Child(const zindle::SceneObject* go,
                                                const std::string& subnode) {
    if (go == nullptr) return {};
    auto found = go->GetTransform().Find(subnode);
    return found ? found->GetSceneObjectHandle() : zindle::Handle<zindle::SceneObject>();
}

zindle::Handle<zindle::SceneObject> Util::Peer(const zindle::SceneObject* go,
                                               const std::string& subnode) {
    if (go == nullptr) return {};
    auto parent = go->GetTransform().GetParent();
    // A root object has no parent, so it has no peers either.
    if (!parent) return {};
    return Child(&parent->GetSceneObject(), subnode);
}

void Util::ClearChild(const zindle::Transform* go) {
    if (go == nullptr) return;
    auto& scene = zindle::Engine::Current().GetScene();
    // Counting down keeps the lower indices valid even if Destroy detaches a child at once. The
    // test comes before the decrement, so the unsigned index does not wrap inside the loop, and no
    // children means no pass.
    for (std::size_t i = go->ChildCount(); i-- > 0;)
        scene.Destroy(go->GetChild(i).GetSceneObject());
}

void Util::Log(const std::string& str) {
    zindle::Log::Line(str);
}
void Util::LogDebug(const std::string& str) {
    zindle::Log::Debug(str);
}
void Util::LogWarning(const std::string& str) {
    zindle::Log::Warning(str);
}
void Util::LogError(const std::string& str) {
    zindle::Log::Error(str);
}

namespace {

// A plain file in the folder's place counts as missing. The error_code forms report a failed
// lookup without throwing.
bool EmptyOrMissing(const fs::path& folder) {
    std::error_code error;
    return !fs::is_directory(folder, error) || fs::is_empty(folder, error);
}

}  // namespace

int Util::CheckRuntimeFile() {
    const auto& app = zindle::Application::Of(zindle::Engine::Current());
    if (!app.isEditor()) return 0;
    const fs::path content = app.dataPath() + "/StreamingAssets/";
    if (EmptyOrMissing(content) || !fs::exists(content / "files.txt")) return -1;
    if (EmptyOrMissing(AppConst::FrameworkRoot() + "/Generate/")) return -2;
    return 0;
}

}  // namespace tovrin
