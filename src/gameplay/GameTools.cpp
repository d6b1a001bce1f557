/*
 * Stateless helpers for the gameplay code: 64-bit arithmetic that stays defined at its limits,
 * angles, short number texts, draws without repetition, and lookups of the device's address and
 * identifier. They can be called in any order. Failures differ by helper: division logs and gives
 * 0, the draw and the interface listing throw, and the address lookup can also return no value or
 * an empty text. GetUdid alone leaves something behind, as it stores the identifier it creates.
 */
#include "gameplay/GameTools.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "core/LocalTimestamp.h"
#include "gameplay/RandomUuid.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/StoredSettings.h"

namespace tovrin {

bool GameTools::compare(std::int64_t a, std::int64_t b) {
    return a > b;
}

// The quotient is taken in integers and drops its fraction before becoming a float: 7 / 2 gives 3
// and -7 / 2 gives -3. The smallest 64-bit value divided by -1 is turned away like a zero divisor,
// because its result does not fit.
float GameTools::division(std::int64_t a, std::int64_t b) {
    if (b == 0 || (a == std::numeric_limits<std::int64_t>::min() && b == -1)) {
        zindle::Log::Warning("GameTools.division: " + std::to_string(a) + " / " +
                             std::to_string(b) + " has no 64-bit quotient; giving 0");
        return 0.0f;
    }
    return static_cast<float>(a / b);
}

std::string GameTools::addition(std::int64_t a, std::int64_t b) {
    // Unsigned addition wraps where signed overflow would be undefined: the largest 64-bit value
    // plus 1 gives the text of the smallest.
    const auto sum = static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b);
    return std::to_string(static_cast<std::int64_t>(sum));
}

// Measures the direction from to_ back to from_ in the xy plane, in degrees from -180 to 180. From
// (0, 0), a target at (-10, 0) gives 0, one at (0, 10) gives -90 and one at (10, 0) gives 180.
float GameTools::angle_360(glm::vec3 from_, glm::vec3 to_) {
    const float dx = from_.x - to_.x;
    const float dy = from_.y - to_.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float deg = std::acos(dx / len) * 180.0f / std::numbers::pi_v<float>;
    if (dy < 0.0f) return -deg;
    if (dy == 0.0f && dx < 0.0f) return 180.0f;
    return deg;
}

// Cuts the fraction off instead of rounding: 1999 gives "1" and "K", 9999 gives "9" and "K", and
// 10000 gives "1" and "M". Negative values and values up to 999 come back whole with an empty
// unit.
std::array<std::string, 2> GameTools::UnitConvert(std::int64_t val) {
    if (val <= 999) return {std::to_string(val), ""};
    struct Unit {
        std::int64_t from;
        std::int64_t divisor;
        const char* name;
    };
    // From "M" on each unit is ten thousand times the one before.
    static constexpr Unit kUnits[] = {
        {10'000'000'000'000'000, 10'000'000'000'000'000, "E"},
        {1'000'000'000'000, 1'000'000'000'000, "T"},
        {100'000'000, 100'000'000, "B"},
        {10'000, 10'000, "M"},
        {1'000, 1'000, "K"},
    };
    // The first match wins, so the table must stay sorted from the largest unit to the smallest.
    for (const auto& unit : kUnits) {
        if (val >= unit.from) return {std::to_string(val / unit.divisor), unit.name};
    }
    return {std::to_string(val), ""};  // unreachable: val > 999 matches "K"
}

namespace {

/// The draw's working array w over minnum … maxnum − 1, where w[j] = j until slot j is written.
/// Held whole when the range is not much wider than the draw; otherwise only the written slots
/// are kept, so a huge range costs no more than the draw itself.
class DrawSlots {
  public:
    // A draw of 10 keeps the whole array for ranges of up to 104 numbers. Widths are computed in
    // 64 bits because maxnum - minnum could overflow 32.
    DrawSlots(std::int32_t count, std::int32_t minnum, std::int32_t maxnum)
        : first_(minnum), dense_(std::int64_t{maxnum} - minnum <= 4 * std::int64_t{count} + 64) {
        if (dense_) {
            all_.resize(static_cast<std::size_t>(std::int64_t{maxnum} - minnum));
            std::iota(all_.begin(), all_.end(), minnum);
        } else {
            written_.reserve(static_cast<std::size_t>(count));
        }
    }

    std::int32_t Get(std::int32_t j) const {
        if (dense_) return all_[Index(j)];
        auto found = written_.find(j);
        // A slot missing from the map has not been written and still holds its own index.
        return found == written_.end() ? j : found->second;
    }

    void Set(std::int32_t j, std::int32_t value) {
        if (dense_) {
            all_[Index(j)] = value;
        } else {
            written_[j] = value;
        }
    }

  private:
    std::size_t Index(std::int32_t j) const { return static_cast<std::size_t>(j - first_); }

    std::int32_t first_;
    bool dense_;
    std::vector<std::int32_t> all_;
    std::unordered_map<std::int32_t, std::int32_t> written_;
};

}  // namespace

// Draws count different numbers from minnum up to maxnum - 1. Each round takes slot k and refills
// it with the value of the last slot, which then leaves the range, so no number can return. For 2
// numbers from 0 to 2, a first k of 0 gives 0 and moves 2 into slot 0; the second round takes slot
// 0 again and gives 2.
std::vector<std::int32_t> GameTools::RandomFunction(std::int32_t count, std::int32_t minnum,
                                                    std::int32_t maxnum) {
    // This check also keeps last from falling below minnum in the loop. A count of 0 passes when
    // maxnum is at least minnum and gives an empty list.
    if (minnum < 0 || count < 0 ||
        static_cast<std::int64_t>(count) > static_cast<std::int64_t>(maxnum) - minnum) {
        throw std::invalid_argument(
            "RandomFunction needs 0 <= minnum and count <= maxnum - minnum");
    }
    DrawSlots w(count, minnum, maxnum);
    std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::vector<std::int32_t> result(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t last = maxnum - 1 - i;
        std::int32_t k = minnum;
        // With one slot left there is nothing to draw, and the distribution would get an upper
        // bound below its lower one.
        if (last > minnum)
            k = std::uniform_int_distribution<std::int32_t>(minnum, last - 1)(generator);
        result[static_cast<std::size_t>(i)] = w.Get(k);
        w.Set(k, w.Get(last));
    }
    return result;
}

std::int32_t GameTools::ConvertDateTimeInt(std::chrono::system_clock::time_point time) {
    return LocalTimestamp::Of(time);
}

namespace {

// Opening a datagram socket sends nothing; it only shows whether the system will create one for
// IPv6. Failure for any reason counts as no support.
bool SupportsIpv6() {
    const int probe = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    ::close(probe);
    return true;
}

}  // namespace

// When several interfaces match, the last one listed wins. No value means that IPv6 is
// unavailable, while an empty text means that no interface had an address of the family.
std::optional<std::string> GameTools::GetIP(ADDRESSFAM Addfam) {
    if (Addfam == ADDRESSFAM::IPv6 && !SupportsIpv6()) return std::nullopt;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        throw std::system_error(errno, std::generic_category(), "listing the network interfaces");
    }
    // Frees the list on every way out, including an exception while the text is being assigned.
    std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(list, ::freeifaddrs);
    const int family = Addfam == ADDRESSFAM::IPv4   ? AF_INET
                       : Addfam == ADDRESSFAM::IPv6 ? AF_INET6
                                                    : -1;
    std::string result;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is checked before the
        // family is read. The family -1, used for any other enum value, matches nothing.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != family) continue;
        // Sized for the longer IPv6 form, so an IPv4 address fits too.
        char text[INET6_ADDRSTRLEN] = {};
        const void* address =
            family == AF_INET
                ? static_cast<const void*>(
                      &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr)
                : static_cast<const void*>(
                      &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr);
        if (::inet_ntop(family, address, text, sizeof text) != nullptr) result = text;
    }
    return result;
}

// The identifier is created on the first call and stored, so later calls return the same one for
// as long as the setting is kept.
std::string GameTools::GetUdid() {
    auto& settings = zindle::StoredSettings::Of(zindle::Engine::Current());
    std::string stored = settings.GetString(kUdidKey);
    if (!stored.empty()) return stored;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (auto byte : RandomUuidBytes()) {
        // High half first, two lowercase digits per byte and no separators: 0x3A becomes "3a".
        id += kHex[byte >> 4];
        id += kHex[byte & 0x0F];
    }
    settings.SetString(kUdidKey, id);
    return id;
}

}  // namespace tovrin
