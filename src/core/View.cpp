/*
 * Returns a pointer to the IView part that shares ownership with the whole behaviour. The object
 * must already be owned by a shared pointer, since shared_from_this throws otherwise.
 */
#include "core/View.h"

namespace tovrin {

std::shared_ptr<IView> View::SelfView() {
    auto self = std::dynamic_pointer_cast<View>(shared_from_this());
    return std::shared_ptr<IView>(self, static_cast<IView*>(self.get()));
}

}  // namespace tovrin
