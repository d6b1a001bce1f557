/*
 * Turns the bytes received so far on a connection into one HttpRequest, or reports that more are
 * needed or that the request is refused. ParseRequest keeps nothing between calls: it starts again
 * at the first byte of its input and goes through the request line, the headers and the body,
 * checking each against its limit. LineAt moves the reading position forward from line to line.
 * After a complete result, `consumed` tells the caller how many bytes to drop before parsing the
 * next request.
 */
#include "stats/RequestParser.h"

#include <algorithm>
#include <cctype>

namespace tovrin::stats {

namespace {

ParseResult Refuse(int status, std::string code, std::string reason) {
    ParseResult result;
    result.kind = ParseResult::Kind::Refused;
    result.status = status;
    result.code = std::move(code);
    result.reason = std::move(reason);
    return result;
}

/// The line starting at `from` without its line end ("\r\n" or "\n"), and where the next one
/// starts; npos when the line end has not arrived.
std::string_view LineAt(std::string_view input, size_t from, size_t& next) {
    // For "GET / HTTP/1.1\r\n" the "\n" is at index 15, so `next` becomes 16 and the line is the
    // 14 bytes before "\r". A blank line and a missing line end both give an empty view, so
    // callers must test `next` first.
    const size_t end = input.find('\n', from);
    if (end == std::string_view::npos) {
        next = std::string_view::npos;
        return {};
    }
    next = end + 1;
    size_t stop = end;
    if (stop > from && input[stop - 1] == '\r') --stop;
    return input.substr(from, stop - from);
}

// The -1 for a character that is no hex digit lets DecodeQueryComponent test both digits before it
// does arithmetic with them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each char is taken as unsigned first.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Cuts one pair off the front on each turn. "a=1&&b" gives a = "1" and b = "", skipping the empty
// pair between; a repeated name keeps its last value.
void ParseQuery(std::string_view query, HttpRequest& request) {
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const auto pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its name or
        // value.
        const auto name = DecodeQueryComponent(pair.substr(0, eq));
        request.query[name] = eq == std::string_view::npos
                                  ? std::string()
                                  : DecodeQueryComponent(pair.substr(eq + 1));
    }
}

/// The request line "METHOD TARGET HTTP/1.x"; false when it is not one.
bool ParseRequestLine(std::string_view line, HttpRequest& request, bool& http10) {
    // The method ends at the first space and the version starts after the last one; a line with a
    // single space has no target and is refused.
    const size_t first = line.find(' ');
    const size_t last = line.rfind(' ');
    if (first == std::string_view::npos || first == last) return false;
    const auto version = line.substr(last + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    http10 = version == "HTTP/1.0";
    request.method = std::string(line.substr(0, first));
    const auto target = line.substr(first + 1, last - first - 1);
    if (target.empty() || target.front() != '/') return false;
    const size_t question = target.find('?');
    // Without a "?" the position is npos and substr takes the whole target. The path stays as it
    // was sent; only the query is percent-decoded.
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) ParseQuery(target.substr(question + 1), request);
    return true;
}

}  // namespace

std::string DecodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%4a" gives 4 * 16 + 10 = 74, the letter J. The loop's own ++i passes the "%", this
            // step the two digits.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

ParseResult ParseRequest(std::string_view input, const RequestLimits& limits) {
    size_t next = 0;
    const auto requestLine = LineAt(input, 0, next);
    if (next == std::string_view::npos) {
        // Counted without a possible "\r" of the line end still to come.
        if (input.size() > limits.requestLine + 1)
            return Refuse(
                414, "uri_too_long",
                "a request line longer than " + std::to_string(limits.requestLine) + " bytes");
        return {};
    }
    if (requestLine.size() > limits.requestLine)
        return Refuse(414, "uri_too_long",
                      "a request line of " + std::to_string(requestLine.size()) +
                          " bytes, longer than " + std::to_string(limits.requestLine));
    ParseResult result;
    auto& request = result.request;
    bool http10 = false;
    if (!ParseRequestLine(requestLine, request, http10))
        return Refuse(400, "bad_request_line", "a malformed request line");

    // The header limit is counted from here, with line ends and the closing blank line included.
    const size_t headersStart = next;
    for (;;) {
        const size_t lineStart = next;
        const auto line = LineAt(input, lineStart, next);
        if (next == std::string_view::npos) {
            // A header line whose end never arrives is stopped here; without this check the caller
            // would be told to wait however long it grew.
            if (input.size() - headersStart > limits.headers)
                return Refuse(431, "headers_too_large",
                              "headers longer than " + std::to_string(limits.headers) + " bytes");
            return {};
        }
        if (next - headersStart > limits.headers)
            return Refuse(431, "headers_too_large",
                          "headers longer than " + std::to_string(limits.headers) + " bytes");
        // The blank line ends the headers, which leaves `next` at the first byte of the body.
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return Refuse(400, "bad_header", "a malformed header line");
        // Names are stored in lower case because the lookups below use lower-case names.
        request.headers[Lower(line.substr(0, colon))] = std::string(Trim(line.substr(colon + 1)));
    }

    // The body's end is found from Content-Length alone, so a transfer coding has to be refused
    // here.
    if (request.headers.count("transfer-encoding"))
        return Refuse(501, "chunked_body", "a body sent in chunks");
    size_t length = 0;
    if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
        const auto& text = found->second;
        // Twelve digits at most keep stoull from overflowing, and the digits-only test turns away
        // the signs it would accept.
        if (text.empty() || text.size() > 12 ||
            !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
            return Refuse(400, "bad_header", "a malformed Content-Length");
        length = std::stoull(text);
        if (length > limits.body)
            return Refuse(413, "body_too_large",
                          "a body of " + text + " bytes, over " + std::to_string(limits.body));
    }
    // `result` already holds a half-filled request, so a fresh one is returned; the next call
    // parses the headers again.
    if (input.size() - next < length) {
        ParseResult waiting;
        waiting.headersComplete = true;
        return waiting;
    }
    request.body = std::string(input.substr(next, length));

    const auto connection = request.headers.find("connection");
    const std::string token = connection == request.headers.end() ? "" : Lower(connection->second);
    // HTTP/1.0 closes the connection unless asked to keep it, HTTP/1.1 keeps it unless told to
    // close.
    request.keepAlive = http10 ? token == "keep-alive" : token != "close";
    result.kind = ParseResult::Kind::Complete;
    result.consumed = next + length;
    return result;
}

}  // namespace tovrin::stats
