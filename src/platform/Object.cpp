/*
 * Default-constructed objects take their id from one shared atomic counter starting at 1.
 */
#include "platform/Object.h"

namespace zindle {

std::atomic<std::uint64_t> Object::nextId_{1};

Object::Object() : instanceId_(nextId_.fetch_add(1)) {}

Object::~Object() = default;

}  // namespace zindle
