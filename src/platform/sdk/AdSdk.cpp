/*
 * Keeps listeners as unowned pointers, compared by address; removing one that was not added does
 * nothing.
 */
#include "platform/sdk/AdSdk.h"

#include <algorithm>

namespace zindle::sdk {

void AdSdk::AddListener(AdSdkListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AdSdk::RemoveListener(AdSdkListener& listener) {
    std::erase(listeners_, &listener);
}

}  // namespace zindle::sdk
