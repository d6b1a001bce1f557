#pragma once
// The wall-clock seconds both stores write as a row's time of arrival.

#include <chrono>
#include <cstdint>

namespace tovrin::stats::StoreClock {

inline std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace tovrin::stats::StoreClock
