/*
 * Forwards field access to the type-erased functions that Make builds. The overloads without a
 * context use a temporary DetachedFieldContext with no registry, so plain values work there.
 */
#include "platform/reflect/FieldInfo.h"

namespace zindle {

Json FieldInfo::Get(const Component& component, FieldWriteContext& context) const {
    return get_(component, context);
}

Json FieldInfo::Get(const Component& component) const {
    DetachedFieldContext context;
    return get_(component, context);
}

void FieldInfo::Set(Component& component, const Json& value, FieldReadContext& context) const {
    set_(component, value, context);
}

void FieldInfo::Set(Component& component, const Json& value) const {
    DetachedFieldContext context;
    set_(component, value, context);
}

void FieldInfo::Remap(Component& component, const CloneMap& map) const {
    // Make leaves remap_ empty for fields without references, and calling an empty std::function
    // throws.
    if (remap_) remap_(component, map);
}

}  // namespace zindle
