#pragma once
// The debug protocol's base framing: each message is a header block ("Content-Length: N" and
// any other header lines, each ended by CRLF, then an empty line) followed by N bytes of JSON.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zindle::lua {

/// A header block without a usable Content-Length, a body over the size limit, or a body
/// that is not JSON. The stream cannot be trusted past it.
class DapFramingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Collects bytes as they arrive and hands out whole messages.
class DapReader {
  public:
    /// Bodies above this are refused rather than buffered.
    static constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

    void Append(std::string_view bytes) { buffer_.append(bytes); }
    /// The next whole message, or nullopt while it is incomplete. Throws DapFramingError.
    std::optional<nlohmann::json> Next();

  private:
    std::string buffer_;
};

/// The framed bytes of one message.
std::string FrameMessage(const nlohmann::json& message);

}  // namespace zindle::lua
