#pragma once
// A path through waypoints, measured by its length so that a tween along it moves at an even
// speed whatever the spacing of the points.

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace zindle {

/// How a path joins its points.
enum class PathType {
    Linear,      ///< straight lines from point to point
    CatmullRom,  ///< a smooth curve through every point (uniform Catmull-Rom, ends held)
};

class TweenPath {
  public:
    /// The most points a path takes; more are refused.
    static constexpr std::size_t kMaxPoints = 1000;

    /// `points` in order, the first being where the path starts. At least two, each finite, at
    /// most kMaxPoints; else std::invalid_argument.
    TweenPath(std::vector<glm::vec3> points, PathType type);

    /// The point at `fraction` of the path's length (clamped to [0, 1]).
    glm::vec3 PointAt(double fraction) const;
    /// The direction of travel there, not normalised; zero where the path does not move.
    glm::vec3 DirectionAt(double fraction) const;
    double Length() const { return length_; }

  private:
    /// Where on the path a sample lies: segment i from points_[i] to points_[i + 1], at t.
    struct Place {
        std::size_t segment;
        double t;
    };
    struct Sample {
        Place place;
        double distance;  // from the start, along the path
    };

    glm::vec3 Point(Place place) const;
    glm::vec3 Direction(Place place) const;
    Place PlaceAt(double fraction) const;
    const glm::vec3& At(std::ptrdiff_t index) const;

    std::vector<glm::vec3> points_;
    PathType type_;
    std::vector<Sample> samples_;
    double length_ = 0;
};

}  // namespace zindle
