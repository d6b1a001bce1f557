#pragma once
// Opens and closes the screens (panels) that live in asset bundles, pops them in, and offers the
// scripts a few helpers: resizing, the main-screen test, weighted picks and delayed calls.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Base.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovrin {

class PanelManager : public Manager {
  public:
    /// The node panels go under: the UI camera object's (DefultObjectManager::GetUIRoot), looked
    /// up again whenever the cached one is absent or destroyed.
    zindle::Handle<zindle::Transform> Parent();

    /// Loads the template name + "Panel" from the bundle lower-cased name (or the lower-cased
    /// `assetBundleName` when given, even empty) + ".zindle3d", and places a copy named like the
    /// template under Parent at local (0, 0, 100), scale 1, layer "Default", then calls `func`
    /// with it. Nothing when Parent already has a child named exactly `name`. A load that
    /// delivers no template logs a warning, calls nothing and leaves IsLoadPaneling set.
    void CreatePanel(const std::string& name, zindle::lua::ScriptFunction func,
                     const std::optional<std::string>& assetBundleName);
    /// Destroys the first direct child of Parent named name + "Panel"; nothing when none.
    void ClosePanel(const std::string& name);
    /// Takes an object and does nothing: scripts attach what panels need themselves.
    void AddLuaBehaviour(const zindle::Handle<zindle::SceneObject>&) {}
    /// Activates or deactivates the cached panel parent; nothing before Parent was resolved.
    void SetShowGUI(bool isShow);
    /// Sets the rectangle's width, then its height, with the current anchors; -1 keeps one.
    void ResizeImage(const zindle::Handle<zindle::SceneObject>& window, float width, float height);
    /// No panel load pending, "MainPanel" (if under the UI camera) active, and no child from
    /// index 3 on active.
    bool IsBeMainPanel();
    /// Pops the panel in: active, scale 0.01, running tweens completed, then a 0.2 s out-back
    /// scale tween to (s, s, 1), s being `nScale` or 1 when it is negative.
    void ShowOpenEffect(const zindle::Handle<zindle::SceneObject>& panel, float nScale);
    /// 1 to 4, by GetDatas over the four weights.
    int GetRandomByWidgets(int widget1, int widget2, int widget3, int widget4);
    /// 1 to num, every choice weighted 25. Throws std::invalid_argument for num < 1.
    int GetRandomByNum(int num);
    /// The `count` entries of `datas` with the highest scores, each a fresh draw of 1 to 99
    /// times its weight in `widgets` (the shared generator reseeded from a new GUID before each
    /// draw). Throws std::invalid_argument when count exceeds the entries or a weight is
    /// missing.
    std::vector<int> GetDatas(const std::vector<int>& datas, const std::vector<int>& widgets,
                              int count);
    /// The pairs in descending order of value; empty for no map.
    static std::vector<std::pair<int, int>> SortByValue(const std::map<int, int>* dict);

    /// Calls `func` once after `time` seconds of scaled game time (always on a later frame),
    /// then drops it.
    zindle::RoutineHandle StartTimedCall(float time, zindle::lua::ScriptFunction func);
    void StopTimedCall(zindle::RoutineHandle routine);
    /// Stops every delayed call; the argument is ignored.
    void StopAllTimedCalls(zindle::RoutineHandle routine);

    std::string TypeName() const override { return "PanelManager"; }

    bool IsLoadPaneling = false;

  private:
    void PlacePanel(const std::vector<std::shared_ptr<zindle::Object>>& assets,
                    const std::string& assetName, const std::string& bundleName,
                    const zindle::lua::ScriptFunction& func);
    zindle::Routine TimedCall(float time, zindle::lua::ScriptFunction func);

    zindle::Handle<zindle::Transform> parent;
};

}  // namespace tovrin
