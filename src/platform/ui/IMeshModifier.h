#pragma once
// What a component does to change the mesh of the graphic on its object.

namespace zindle::ui {

class VertexHelper;

/// Implemented by components that rewrite a graphic's mesh (gradients, skews). Whenever the
/// graphic on the same object rebuilds its mesh, after its OnPopulateMesh, ModifyMesh of every
/// component of the object implementing this interface is called in component order, whether
/// or not it is enabled: each checks its own state (BaseMeshEffect::IsActive). An exception
/// escaping one is logged and the next one still runs.
class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

}  // namespace zindle::ui
