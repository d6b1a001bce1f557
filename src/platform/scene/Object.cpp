/*
 * Numbers objects from one atomic counter, starting at 1.
 */
#include "platform/scene/Object.h"

namespace zindle {

std::atomic<std::uint64_t> Object::nextId_{1};

Object::Object() : instanceId_(nextId_.fetch_add(1)) {}

// destroyed_ is not copied: a copy of a destroyed object starts live.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(),
      instanceId_(nextId_.fetch_add(1)),
      name_(other.name_) {}

Object::~Object() = default;

}  // namespace zindle
