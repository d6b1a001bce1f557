#pragma once
// Base of the components that change a graphic's mesh.

#include "platform/scene/Behaviour.h"
#include "platform/ui/IMeshModifier.h"

namespace zindle::ui {

class Graphic;

/// A mesh modifier as a behaviour: enabling or disabling it rebuilds the graphic's mesh.
/// Derived classes call MarkGraphicDirty when a field that shapes the mesh changes, check
/// IsActive at the top of ModifyMesh, and call these OnEnable/OnDisable when overriding them.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
  public:
    /// The first graphic on the same object, or null.
    Graphic* graphic() const;
    /// Enabled on an object active in the scene.
    bool IsActive() const { return IsActiveAndEnabled(); }
    /// Asks the graphic (if any) to rebuild its mesh before it is next drawn.
    void MarkGraphicDirty() const;

  protected:
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }
};

}  // namespace zindle::ui
