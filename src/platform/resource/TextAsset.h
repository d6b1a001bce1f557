#pragma once
// A file kept as it is: text, JSON, or raw bytes.

#include <string>

#include "platform/scene/Object.h"

namespace zindle {

class TextAsset : public Object {
  public:
    TextAsset(std::string name, std::string bytes) : bytes_(std::move(bytes)) {
        SetName(std::move(name));
    }

    /// The content as text (UTF-8 expected, not checked).
    const std::string& text() const { return bytes_; }
    /// The same content, named for binary use.
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace zindle
