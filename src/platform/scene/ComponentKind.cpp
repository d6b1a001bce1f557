#include "platform/scene/ComponentKind.h"

#include <mutex>
#include <unordered_map>

namespace zindle::kind_detail {

std::uint32_t ClassIndex(const std::type_info& type) {
    // Grows by one entry per component class the process meets; entries never change. Keyed by
    // the type_info's address: a class seen through two of them gets two indices, whose answers
    // agree.
    static std::mutex lock;
    static std::unordered_map<const std::type_info*, std::uint32_t> indices;
    std::lock_guard guard(lock);
    auto [entry, added] =
        indices.try_emplace(&type, static_cast<std::uint32_t>(indices.size() + 1));
    return entry->second;
}

}  // namespace zindle::kind_detail
