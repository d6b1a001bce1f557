#pragma once
// Class-wide helpers the gameplay components and the scripts share: the game's large numbers
// (signed 64-bit) compared, divided, added and shown in unit form, a direction angle, a draw of
// distinct integers, timestamps, the local address and the device identifier.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tovrin {

enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };

class GameTools {
  public:
    /// Stored-settings key of the device identifier.
    static constexpr const char* kUdidKey = "udid";

    /// a > b.
    static bool compare(std::int64_t a, std::int64_t b);
    /// a / b truncated toward zero, as a float. A divisor of 0, or the int64 minimum over −1
    /// (whose quotient does not fit), gives 0 with a warning logged.
    static float division(std::int64_t a, std::int64_t b);
    /// The decimal text of a + b, wrapping on overflow.
    static std::string addition(std::int64_t a, std::int64_t b);
    /// Degrees from the +x axis of the direction from `to_` toward `from_`, in (−180, 180]; z is
    /// ignored. Two equal points give not-a-number.
    static float angle_360(glm::vec3 from_, glm::vec3 to_);
    static bool IsBangs() { return false; }
    static void Vibrator() {}
    /// (number text, unit text): values to 999 as they are, then K (thousands), M (ten
    /// thousands), B (10^8), T (10^12) and E (10^16), the number truncated.
    static std::array<std::string, 2> UnitConvert(std::int64_t val);
    /// `count` distinct values in minnum … maxnum − 1 by a partial shuffle that keeps only the
    /// slots it moves, so the memory follows `count`, not the range. Throws
    /// std::invalid_argument unless 0 ≤ minnum and count ≤ maxnum − minnum.
    static std::vector<std::int32_t> RandomFunction(std::int32_t count, std::int32_t minnum,
                                                    std::int32_t maxnum);
    /// The local timestamp of the instant.
    static std::int32_t ConvertDateTimeInt(std::chrono::system_clock::time_point time);
    /// The last unicast address of the family over the machine's interfaces, "" when none
    /// matches; nothing for IPv6 on a machine without it. Throws std::system_error when the
    /// interfaces cannot be listed.
    static std::optional<std::string> GetIP(ADDRESSFAM Addfam);
    /// The stored identifier, made (32 lowercase hex digits of a version-4 UUID) and stored on
    /// first use.
    static std::string GetUdid();
};

}  // namespace tovrin
