/*
 * Adds a corner offset to each position of the ordinary image mesh, so zero offsets leave the
 * plain image. The corner is chosen by vertex index alone.
 */
#include "ui/UISkewImage.h"

#include "platform/ui/VertexHelper.h"

namespace tovrin {

void UISkewImage::OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) {
    // Must come first: it fills the helper that the loop below reads and rewrites.
    Image::OnPopulateMesh(vertexHelper);
    zindle::ui::UIVertex vertex;
    for (int i = 0; i < vertexHelper.currentVertCount(); ++i) {
        vertexHelper.PopulateUIVertex(vertex, i);
        switch (i) {
            case 0:
                vertex.position += offsetLeftButtom;
                break;
            case 1:
                vertex.position += offsetLeftTop;
                break;
            case 2:
                vertex.position += offsetRightTop;
                break;
            default:
                vertex.position += offsetRightButtom;
                break;
        }
        vertexHelper.SetUIVertex(vertex, i);
    }
}

}  // namespace tovrin
