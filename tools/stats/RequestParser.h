#pragma once
// Reads one HTTP request from the bytes a connection has received so far, within the server's
// limits; a request over a limit is refused before the rest of it arrives.

#include <cstddef>
#include <string>
#include <string_view>

#include "stats/HttpMessage.h"

namespace tovrin::stats {

struct RequestLimits {
    /// Bytes of the request line without its line end; the game's records can be long.
    size_t requestLine = 64 * 1024;
    /// Bytes of all header lines together.
    size_t headers = 16 * 1024;
    size_t body = 64 * 1024;
};

struct ParseResult {
    enum class Kind { Incomplete, Complete, Refused };
    Kind kind = Kind::Incomplete;
    /// Incomplete only: the headers are in and only the body is still to come.
    bool headersComplete = false;
    /// Complete only: the request, and how many bytes of the input it took.
    HttpRequest request;
    size_t consumed = 0;
    /// Refused only: the status to answer, a short name for counting, and the reason.
    int status = 0;
    std::string code;
    std::string reason;
};

ParseResult ParseRequest(std::string_view input, const RequestLimits& limits);

/// Percent-decodes a query component; "+" is a space and a malformed escape stays as it is.
std::string DecodeQueryComponent(std::string_view text);

}  // namespace tovrin::stats
