#pragma once
// Records the body of every message a view receives ("UpdateMessage" texts and the like); the
// download threads of an update send too, hence the lock.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/View.h"

namespace tovrin::test {

struct MessageLog : IView {
    std::mutex mutex;
    std::vector<std::string> bodies;
    void OnMessage(const IMessage& message) override {
        std::lock_guard lock(mutex);
        bodies.push_back(message.Body().value_or(""));
    }
    bool Has(const std::string& body) {
        std::lock_guard lock(mutex);
        return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    }
};

}  // namespace tovrin::test
