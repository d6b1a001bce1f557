#pragma once
// Enumerations cross the script boundary as integers; one a script made up is refused with an
// error naming it ("unknown rotate mode 7") rather than cast into a value the engine lacks.

#include <string>

#include "platform/lua/ScriptError.h"

namespace tovrin::bindings {

/// `value` as E when it lies in [0, count); else throws the host's argument error.
template <class E>
E EnumArgument(int value, int count, const char* what) {
    if (value < 0 || value >= count)
        throw zindle::lua::ArgumentError(std::string("unknown ") + what + " " +
                                         std::to_string(value));
    return static_cast<E>(value);
}

}  // namespace tovrin::bindings
