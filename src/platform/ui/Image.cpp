/*
 * Builds the mesh of a picture from the active sprite. OnPopulateMesh takes the drawn rectangle
 * from DrawArea and the texture region from UvArea, then either emits one quad or hands both to
 * AddFilled. AddFilled cuts straight fills itself and passes radial ones to AddRadialFill as a
 * pivot, a start angle and a signed sweep. The setters do no geometry: they store a value and mark
 * the material or the vertices dirty.
 */
#include "platform/ui/Image.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/RadialFill.h"
#include "platform/ui/VertexHelper.h"

#include <algorithm>
#include <array>

namespace zindle::ui {

namespace {

constexpr float kMinimumFill = 0.001f;

void AddQuad(VertexHelper& vertexHelper, const Rect& area, const Rect& uv, Color32 color) {
    // Indices start at the vertices already in the helper, so the quad can be appended to a mesh
    // that is not empty.
    int first = vertexHelper.currentVertCount();
    vertexHelper.AddVert({area.xMin(), area.yMin(), 0}, color, {uv.xMin(), uv.yMin()});
    vertexHelper.AddVert({area.xMin(), area.yMax(), 0}, color, {uv.xMin(), uv.yMax()});
    vertexHelper.AddVert({area.xMax(), area.yMax(), 0}, color, {uv.xMax(), uv.yMax()});
    vertexHelper.AddVert({area.xMax(), area.yMin(), 0}, color, {uv.xMax(), uv.yMin()});
    vertexHelper.AddTriangle(first, first + 1, first + 2);
    vertexHelper.AddTriangle(first + 2, first + 3, first);
}

/// Keeps the part of `area` (and the matching part of `uv`) from `from` to `from + length`,
/// as fractions along the axis.
void Cut(Rect& area, Rect& uv, int axis, float from, float length) {
    // Each new rectangle is built from the old values before it is assigned, so the shift uses the
    // uncut width. With x 10, width 200, from 0.75 and length 0.25, the area becomes x 160, width
    // 50.
    if (axis == 0) {
        area = {area.x + area.width * from, area.y, area.width * length, area.height};
        uv = {uv.x + uv.width * from, uv.y, uv.width * length, uv.height};
    } else {
        area = {area.x, area.y + area.height * from, area.width, area.height * length};
        uv = {uv.x, uv.y + uv.height * from, uv.width, uv.height * length};
    }
}

/// Degrees pointing from the rectangle into itself for each origin of a radial method:
/// Radial90 corners (bottom left, top left, top right, bottom right), Radial180 edges
/// (bottom, left, top, right) and Radial360 (bottom, right, top, left).
constexpr std::array<float, 4> kInward90 = {45.0f, -45.0f, -135.0f, 135.0f};
// Angles run counterclockwise from the right, so the bottom edge looks up at 90 and the right edge
// looks left at 180.
constexpr std::array<float, 4> kInward180 = {90.0f, 0.0f, -90.0f, 180.0f};
// These rays point from the centre out to the origin's side and are used as the start angle
// directly, without the half-sweep shift of the other two tables.
constexpr std::array<float, 4> kStart360 = {-90.0f, 0.0f, 90.0f, 180.0f};

}  // namespace

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetMaterialDirty();
}

void Image::setOverrideSprite(std::shared_ptr<Sprite> sprite) {
    overrideSprite_ = std::move(sprite);
    SetMaterialDirty();
}

void Image::setType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::setFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::setFillAmount(float amount) {
    // Only NaN differs from itself. std::clamp would let it through, and it would also pass the
    // minimum test in AddFilled and reach the mesh.
    fillAmount_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    SetVerticesDirty();
}

void Image::setFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::setFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::setPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
    // An active sprite without a texture gives null here; the base class is asked only when there
    // is no sprite at all.
    if (const auto& active = activeSprite()) return active->texture();
    return Graphic::mainTexture();
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    const auto& active = activeSprite();
    if (rect == nullptr || !active) return;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, active->rect().width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, active->rect().height);
    SetVerticesDirty();
}

Rect Image::UvArea() const {
    const auto& active = activeSprite();
    if (!active || !active->texture()) return {0, 0, 1, 1};
    float w = static_cast<float>(active->texture()->width());
    float h = static_cast<float>(active->texture()->height());
    const Rect& r = active->rect();
    // A sprite at x 64, width 32 in a texture 128 wide gives u 0.5 and width 0.25.
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Rect Image::DrawArea() const {
    Rect area = GetDrawRect();
    const auto& active = activeSprite();
    bool keepsAspect = preserveAspect_ && (type_ == Type::Simple || type_ == Type::Filled);
    // The height tests also keep the two divisions below from dividing by zero.
    if (!keepsAspect || !active || active->rect().height <= 0.0f || area.height <= 0.0f)
        return area;
    float spriteAspect = active->rect().width / active->rect().height;
    float areaAspect = area.width / area.height;
    glm::vec2 pivot = rectTransform() != nullptr ? rectTransform()->pivot() : glm::vec2(0.5f);
    // A sprite wider than the area keeps the full width and loses height, otherwise the reverse. A
    // 200 by 100 sprite in a 100 by 100 area gets height 50, and a pivot of 0.5 moves it up by 25.
    if (spriteAspect > areaAspect) {
        float height = area.width / spriteAspect;
        area.y += (area.height - height) * pivot.y;
        area.height = height;
    } else {
        float width = area.height * spriteAspect;
        area.x += (area.width - width) * pivot.x;
        area.width = width;
    }
    return area;
}

void Image::OnPopulateMesh(VertexHelper& vertexHelper) {
    Rect area = DrawArea();
    Rect uv = UvArea();
    if (type_ == Type::Filled) {
        AddFilled(vertexHelper, area, uv);
    } else {
        AddQuad(vertexHelper, area, uv, ToColor32(color()));
    }
}

void Image::AddFilled(VertexHelper& vertexHelper, const Rect& area, const Rect& uv) const {
    if (fillAmount_ < kMinimumFill) return;
    Color32 c = ToColor32(color());
    // The C++ remainder keeps the sign, so 4 is added before the second one: -1 becomes 3 and 5
    // becomes 1. The result is always a valid index into the four-entry tables.
    auto origin = static_cast<std::size_t>(((fillOrigin_ % 4) + 4) % 4);
    float sign = fillClockwise_ ? -1.0f : 1.0f;
    Rect cutArea = area;
    Rect cutUv = uv;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
            // Straight fills have two origins, so only the parity counts: 2 acts as 0 and 3 as 1.
            bool fromFar = origin % 2 != 0;
            Cut(cutArea, cutUv, axis, fromFar ? 1.0f - fillAmount_ : 0.0f, fillAmount_);
            AddQuad(vertexHelper, cutArea, cutUv, c);
            return;
        }
        case FillMethod::Radial90: {
            const glm::vec2 corners[4] = {
                area.min(), {area.xMin(), area.yMax()}, area.max(), {area.xMax(), area.yMin()}};
            // Starts half the full sweep before the inward diagonal, so that a full fill covers
            // the corner's whole quarter turn. From the bottom left, clockwise, it starts at 45 +
            // 45 = 90 and ends at 0 when full.
            float start = kInward90[origin] - sign * 45.0f;
            AddRadialFill(vertexHelper, area, uv, corners[origin], start,
                          sign * 90.0f * fillAmount_, c);
            return;
        }
        case FillMethod::Radial180: {
            glm::vec2 centre = area.center();
            const glm::vec2 edges[4] = {{centre.x, area.yMin()},
                                        {area.xMin(), centre.y},
                                        {centre.x, area.yMax()},
                                        {area.xMax(), centre.y}};
            // The same with half of 180: from the bottom, clockwise, the start is 90 + 90 = 180,
            // along the edge to the left, and half a fill ends pointing straight up.
            float start = kInward180[origin] - sign * 90.0f;
            AddRadialFill(vertexHelper, area, uv, edges[origin], start, sign * 180.0f * fillAmount_,
                          c);
            return;
        }
        case FillMethod::Radial360:
            AddRadialFill(vertexHelper, area, uv, area.center(), kStart360[origin],
                          sign * 360.0f * fillAmount_, c);
            return;
    }
}

}  // namespace zindle::ui
