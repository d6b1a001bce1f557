/*
 * Draws the part of a rectangle swept by a ray turning around a centre, as a triangle fan. The
 * outline runs from the start ray's exit, through the corners the ray passes, to the end ray's
 * exit; BoundaryPoint finds the exits and Along orders the corners. Angles are in degrees,
 * counterclockwise from the right, and a negative sweep turns clockwise.
 */
#include "platform/ui/RadialFill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace zindle::ui {

namespace {

constexpr double kEpsilon = 1e-6;

/// Where the ray from `centre` at `degrees` leaves the rectangle.
glm::dvec2 BoundaryPoint(const Rect& rect, glm::dvec2 centre, double degrees) {
    double radians = degrees * std::numbers::pi / 180.0;
    glm::dvec2 direction{std::cos(radians), std::sin(radians)};
    // Snap tiny components so a ray along an edge does not stop at once on that edge.
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(direction[axis]) < kEpsilon) direction[axis] = 0.0;
    double reach = std::numeric_limits<double>::infinity();
    glm::dvec2 lo{rect.xMin(), rect.yMin()};
    glm::dvec2 hi{rect.xMax(), rect.yMax()};
    // Along each axis the ray can only leave by the side it heads for, and the nearer exit wins.
    // From the centre of a 100 by 50 rectangle at 45 degrees, the top is reached before the right
    // side, at (75, 50).
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 0.0)
            reach = std::min(reach, (hi[axis] - centre[axis]) / direction[axis]);
        if (direction[axis] < 0.0)
            reach = std::min(reach, (lo[axis] - centre[axis]) / direction[axis]);
    }
    if (!std::isfinite(reach)) reach = 0.0;
    return centre + direction * std::max(reach, 0.0);
}

/// The angle from `start` to `degrees` in the sweep's turning direction, in [0, 360).
double Along(double start, double degrees, bool clockwise) {
    double turn = clockwise ? start - degrees : degrees - start;
    // std::fmod keeps the sign, so negative turns are brought up by 360. From 90 to 45 is 45
    // clockwise but 315 counterclockwise.
    turn = std::fmod(turn, 360.0);
    return turn < 0.0 ? turn + 360.0 : turn;
}

}  // namespace

void AddRadialFill(VertexHelper& vertexHelper, const Rect& rect, const Rect& uv, glm::vec2 centre,
                   float startDegrees, float sweepDegrees, Color32 color) {
    double sweep = std::clamp(static_cast<double>(sweepDegrees), -360.0, 360.0);
    // An empty rectangle must stop here, because uvOf divides by its width and height.
    if (std::abs(sweep) < kEpsilon || rect.width <= 0.0f || rect.height <= 0.0f) return;
    bool clockwise = sweep < 0.0;
    double length = std::abs(sweep);
    glm::dvec2 c{centre};

    // The outline: the start ray's exit, the corners passed on the way, the end ray's exit.
    struct Corner {
        double along;
        glm::dvec2 point;
    };
    std::vector<Corner> corners;
    const glm::dvec2 all[4] = {{rect.xMin(), rect.yMin()},
                               {rect.xMin(), rect.yMax()},
                               {rect.xMax(), rect.yMax()},
                               {rect.xMax(), rect.yMin()}};
    for (const auto& corner : all) {
        glm::dvec2 offset = corner - c;
        // A centre lying on a corner, as in Radial90, has no direction to it; the fan's centre
        // vertex already covers that corner.
        if (std::abs(offset.x) < kEpsilon && std::abs(offset.y) < kEpsilon) continue;
        double degrees = std::atan2(offset.y, offset.x) * 180.0 / std::numbers::pi;
        double along = Along(startDegrees, degrees, clockwise);
        // Corners on the start or end ray are left out, since BoundaryPoint supplies those points
        // and they would appear twice.
        if (along > kEpsilon && along < length - kEpsilon) corners.push_back({along, corner});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.along < b.along; });
    std::vector<glm::dvec2> outline;
    outline.push_back(BoundaryPoint(rect, c, startDegrees));
    for (const auto& corner : corners) outline.push_back(corner.point);
    outline.push_back(BoundaryPoint(rect, c, startDegrees + sweep));

    // Texture coordinates follow each point's relative place in the whole rectangle, so a partial
    // fill uncovers the picture without stretching it.
    auto uvOf = [&](glm::dvec2 p) {
        return glm::vec2(uv.x + static_cast<float>((p.x - rect.x) / rect.width) * uv.width,
                         uv.y + static_cast<float>((p.y - rect.y) / rect.height) * uv.height);
    };
    int first = vertexHelper.currentVertCount();
    vertexHelper.AddVert({centre, 0.0f}, color, uvOf(c));
    for (const auto& p : outline) vertexHelper.AddVert({glm::vec2(p), 0.0f}, color, uvOf(p));
    // Outline point i - 1 is vertex first + i, so n points give n - 1 triangles. A full Radial90
    // has three outline points, two ray exits and the opposite corner, and so two triangles.
    for (int i = 1; i < static_cast<int>(outline.size()); ++i)
        vertexHelper.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace zindle::ui
