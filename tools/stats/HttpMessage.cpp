/*
 * Turns a reply into the bytes that go to the client. The caller decides through keepAlive what
 * the Connection header says; the response's own close flag is not looked at here.
 */
#include "stats/HttpMessage.h"

namespace tovrin::stats {

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            // The status line stays well formed without a phrase: the space after the number is
            // still written.
            return "";
    }
}

std::string Serialize(const HttpResponse& response, bool keepAlive) {
    std::string out;
    // An estimate for the status line and headers that saves regrowing; a longer head still fits.
    out.reserve(128 + response.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += ReasonPhrase(response.status);
    out += "\r\nContent-Type: ";
    out += response.contentType;
    out += "\r\nContent-Length: ";
    // Counts bytes, not characters. On a kept-alive connection this is how the client finds the
    // end of the reply.
    out += std::to_string(response.body.size());
    out += keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    out += response.body;
    return out;
}

}  // namespace tovrin::stats
