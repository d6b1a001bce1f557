#pragma once
// The one failure the content builder reports: a message for the user, shown as it is.

#include <stdexcept>
#include <string>

namespace tovrin::pack {

class PackError : public std::runtime_error {
  public:
    explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tovrin::pack
