/*
 * Cuts a byte stream into JSON messages and frames outgoing ones the same way. Received bytes
 * gather in the reader's buffer; Next looks for the end of the header, reads the body length from
 * it, and takes header and body out once both are complete. One read may bring several messages,
 * so Next should be called until it returns nullopt.
 */
#include "platform/lua/debug/DapFraming.h"

#include <charconv>

#include "platform/base/BoundedJson.h"

namespace zindle::lua {

namespace {

constexpr std::string_view kLengthHeader = "content-length:";
// A header block longer than this without its end is no header of this protocol.
constexpr std::size_t kMaxHeader = 4096;

// Lowers only `text`, so `prefix` must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Skips other header lines; if the length is given twice, the last one counts.
std::size_t ContentLength(std::string_view header) {
    std::optional<std::size_t> length;
    while (!header.empty()) {
        const auto end = header.find("\r\n");
        const std::string_view line = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 2);
        if (!StartsWithNoCase(line, kLengthHeader)) continue;
        std::string_view digits = line.substr(kLengthHeader.size());
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        std::size_t value = 0;
        const auto [at, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first non-digit, so comparing `at` with the end refuses "12a". A
        // minus sign or an overflowing number sets `error`.
        if (error != std::errc() || at != digits.data() + digits.size() || digits.empty()) {
            throw DapFramingError("bad Content-Length header: " + std::string(line));
        }
        length = value;
    }
    if (!length) throw DapFramingError("a message header without Content-Length");
    // Judged on the header alone, before Next waits for the body.
    if (*length > DapReader::kMaxBody) {
        throw DapFramingError("a message of " + std::to_string(*length) +
                              " bytes, over the limit of " + std::to_string(DapReader::kMaxBody));
    }
    return *length;
}

}  // namespace

std::optional<nlohmann::json> DapReader::Next() {
    const auto headerEnd = buffer_.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        if (buffer_.size() > kMaxHeader) throw DapFramingError("a message header without its end");
        return std::nullopt;
    }
    const std::size_t length = ContentLength(std::string_view(buffer_).substr(0, headerEnd));
    const std::size_t bodyStart = headerEnd + 4;
    // Nothing has been removed yet, so the next call starts again from the same header.
    if (buffer_.size() - bodyStart < length) return std::nullopt;
    auto message =
        ParseBoundedJson<nlohmann::json>(std::string_view(buffer_).substr(bodyStart, length));
    // For "Content-Length: 2" and the body {} this removes 21 + 2 bytes. It comes after parsing,
    // which reads from the buffer, and before the check, so a refused body is not met again.
    buffer_.erase(0, bodyStart + length);
    if (message.is_discarded() || !message.is_object()) {
        throw DapFramingError("a message body that is no JSON object");
    }
    return message;
}

std::string FrameMessage(const nlohmann::json& message) {
    // Replaces invalid UTF-8 instead of throwing. The length is taken from the finished text, in
    // bytes rather than characters.
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace zindle::lua
