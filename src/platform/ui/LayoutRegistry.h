#pragma once
// The canvases and layout components of a scene, known without searching it.

#include "platform/scene/Object.h"

#include <vector>

namespace zindle {
class Behaviour;
class Engine;
}  // namespace zindle

namespace zindle::ui {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;

/// An engine service listing its scene's active and enabled canvases, layout groups and
/// content size fitters: each adds itself in OnEnable and leaves in OnDisable. The per-frame
/// canvas update (Canvas::ForceUpdateCanvases) works from these lists, so its cost follows the
/// number of canvases and layout components, not the size of the UI tree. Lists keep enable
/// order; entries whose component is gone are dropped when next read. Main thread only.
class LayoutRegistry {
  public:
    /// Made once per engine; later calls return the same one.
    static LayoutRegistry& Install(Engine& engine);
    /// The engine's registry, or null when nothing has been listed in it yet.
    static LayoutRegistry* Find(const Engine& engine);
    /// The registry of the engine whose scene holds `behaviour` (installed on first use); null
    /// for a behaviour on a detached object.
    static LayoutRegistry* Of(const Behaviour& behaviour);

    void Add(Canvas& canvas);
    void Remove(const Canvas& canvas);
    void Add(LayoutGroup& group);
    void Remove(const LayoutGroup& group);
    void Add(ContentSizeFitter& fitter);
    void Remove(const ContentSizeFitter& fitter);

    const std::vector<Handle<Canvas>>& canvases();
    const std::vector<Handle<LayoutGroup>>& groups();
    const std::vector<Handle<ContentSizeFitter>>& fitters();

  private:
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<LayoutGroup>> groups_;
    std::vector<Handle<ContentSizeFitter>> fitters_;
};

}  // namespace zindle::ui
