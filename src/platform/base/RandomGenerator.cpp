#include "platform/base/RandomGenerator.h"

#include <algorithm>

namespace zindle {

RandomGenerator::RandomGenerator() {
    std::random_device device;
    Seed((std::uint64_t{device()} << 32) ^ device());
}

std::uint64_t RandomGenerator::Below(std::uint64_t span) {
    // Draws at or above the largest multiple of span would favour the low values; redraw them.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do draw = engine_();
    while (draw >= limit);
    return draw % span;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    return RangeInclusive(min, max - 1);
}

int RandomGenerator::RangeInclusive(int min, int max) {
    if (max < min) return min;
    // Spans up to 2^32 fit in 64 bits; the offset is added in 64 bits so it cannot overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{max} - min) + 1;
    return static_cast<int>(std::int64_t{min} + static_cast<std::int64_t>(Below(span)));
}

float RandomGenerator::Value() {
    // 24 bits is a float's full precision; dividing by 2^24 - 1 lets 1 itself come out.
    constexpr std::uint64_t steps = (std::uint64_t{1} << 24) - 1;
    return static_cast<float>(static_cast<double>(engine_() >> 40) / static_cast<double>(steps));
}

float RandomGenerator::Range(float min, float max) {
    const double value = min + (static_cast<double>(max) - min) * Value();
    // Rounding to float may step just past a bound; keep the promise of a closed interval.
    return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

}  // namespace zindle
