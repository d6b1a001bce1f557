/*
 * Pairs originals with their copies by address and holds the copies weakly, so Find gives null for
 * an unknown original and for a copy that has since died.
 */
#include "platform/scene/CloneMap.h"

namespace zindle {

void CloneMap::Add(const Object& original, const std::shared_ptr<Object>& copy) {
    copies_[&original] = copy;
}

std::shared_ptr<Object> CloneMap::Find(const Object* original) const {
    auto found = copies_.find(original);
    return found == copies_.end() ? nullptr : found->second.lock();
}

}  // namespace zindle
