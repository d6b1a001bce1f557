/*
 * Joins points into straight or Catmull-Rom segments and maps a fraction of the total length to a
 * place on them. The constructor checks the points, then walks the segments in chords and stores
 * the running distance in `samples_`. PointAt and DirectionAt both go through PlaceAt, which
 * searches that table, so equal steps in the fraction cover nearly equal distances. Nothing
 * changes after construction.
 */
#include "platform/tween/TweenPath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zindle {

namespace {

// Chords measured per curved segment; straight segments need one.
constexpr int kCurveSamples = 16;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type)
    : points_(std::move(points)), type_(type) {
    if (points_.size() < 2) throw std::invalid_argument("a path needs at least one waypoint");
    // The first point is the start and not a waypoint, so the message gives one less than
    // kMaxPoints. At the limit a curve has 999 * 16 + 1 = 15985 samples.
    if (points_.size() > kMaxPoints)
        throw std::invalid_argument("a path takes at most " + std::to_string(kMaxPoints - 1) +
                                    " waypoints");
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (!IsFinite(points_[i]))
            throw std::invalid_argument("path point " + std::to_string(i) + " is not finite");
    const int perSegment = type_ == PathType::Linear ? 1 : kCurveSamples;
    // The entry at distance 0 gives PlaceAt's search, which begins at the second sample, a
    // predecessor to read.
    samples_.push_back({{0, 0.0}, 0.0});
    glm::vec3 last = points_.front();
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        for (int k = 1; k <= perSegment; ++k) {
            const Place place{segment, static_cast<double>(k) / perSegment};
            const glm::vec3 point = Point(place);
            length_ += glm::length(point - last);
            last = point;
            samples_.push_back({place, length_});
        }
    }
}

// The index is signed because the first curved segment asks for -1. Clamping repeats the end
// points, so the outer segments of a curve still have four points to work with.
const glm::vec3& TweenPath::At(std::ptrdiff_t index) const {
    const auto last = static_cast<std::ptrdiff_t>(points_.size()) - 1;
    return points_[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, last))];
}

glm::vec3 TweenPath::Point(Place place) const {
    const auto i = static_cast<std::ptrdiff_t>(place.segment);
    const auto t = static_cast<float>(place.t);
    const glm::vec3& p1 = At(i);
    const glm::vec3& p2 = At(i + 1);
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
    const glm::vec3& p0 = At(i - 1);
    const glm::vec3& p3 = At(i + 2);
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

glm::vec3 TweenPath::Direction(Place place) const {
    const auto i = static_cast<std::ptrdiff_t>(place.segment);
    const auto t = static_cast<float>(place.t);
    const glm::vec3& p1 = At(i);
    const glm::vec3& p2 = At(i + 1);
    if (type_ == PathType::Linear) return p2 - p1;
    const glm::vec3& p0 = At(i - 1);
    const glm::vec3& p3 = At(i + 2);
    // The derivative of Point's cubic with respect to t; change the two together.
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

TweenPath::Place TweenPath::PlaceAt(double fraction) const {
    const double distance = std::clamp(fraction, 0.0, 1.0) * length_;
    if (length_ <= 0) return {0, 0.0};
    auto after = std::lower_bound(samples_.begin() + 1, samples_.end(), distance,
                                  [](const Sample& s, double d) { return s.distance < d; });
    if (after == samples_.end()) return samples_.back().place;
    const Sample& before = *(after - 1);
    const double span = after->distance - before.distance;
    // Linear points at x = 0, 1 and 4 give distances 0, 1 and 4. Fraction 0.5 is distance 2, a
    // third of the way from 1 to 4, so the place is segment 1 at t = 1/3, which is x = 2. The span
    // is zero when the path opens with coinciding points and the fraction is 0.
    const double within = span > 0 ? (distance - before.distance) / span : 0.0;
    // The sample before may end the previous segment (t = 1): it starts this one at t = 0.
    const double from = before.place.segment == after->place.segment ? before.place.t : 0.0;
    return {after->place.segment, from + (after->place.t - from) * within};
}

glm::vec3 TweenPath::PointAt(double fraction) const {
    return Point(PlaceAt(fraction));
}

glm::vec3 TweenPath::DirectionAt(double fraction) const {
    return Direction(PlaceAt(fraction));
}

}  // namespace zindle
