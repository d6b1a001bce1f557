#pragma once
// The shared random generator of the engine: one stream of draws that a seed makes repeatable.

#include <cstdint>
#include <random>

namespace zindle {

/// Uniform draws from one 64-bit Mersenne Twister. The same seed gives the same draws on every
/// machine: the mapping from raw bits to ranges is our own, not the standard library's
/// distributions, whose output differs between implementations. Main thread only.
class RandomGenerator {
  public:
    /// Seeded from std::random_device.
    RandomGenerator();
    explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }

    /// Restarts the stream; the draws after it depend only on `seed`.
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    /// An integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int Range(int min, int max);
    /// A float in [min, max], both ends included. The bounds may come in either order.
    float Range(float min, float max);
    /// An integer in [min, max], both ends included. Returns min when max < min.
    int RangeInclusive(int min, int max);
    /// A float in [0, 1], both ends included.
    float Value();

  private:
    /// Uniform in [0, span), without the bias of a plain modulo. `span` must be positive.
    std::uint64_t Below(std::uint64_t span);

    std::mt19937_64 engine_;
};

}  // namespace zindle
