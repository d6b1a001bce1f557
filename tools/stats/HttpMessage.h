#pragma once
// The parts of HTTP/1.1 the statistics server speaks: GET requests with a query, small replies
// with a length, kept-alive connections.

#include <map>
#include <string>

namespace tovrin::stats {

struct HttpRequest {
    std::string method;
    std::string path;
    /// The query's parameters, percent-decoded ("+" is a space); the last of a repeated name.
    std::map<std::string, std::string> query;
    /// Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
    bool keepAlive = true;
    std::string remoteAddress;

    bool Has(const std::string& name) const { return query.count(name) != 0; }
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    /// Closes the connection once the reply is written.
    bool close = false;
};

/// "OK", "Bad Request", ...; "" for a status not listed.
const char* ReasonPhrase(int status);

/// The status line, the headers and the body, ready to send.
std::string Serialize(const HttpResponse& response, bool keepAlive);

}  // namespace tovrin::stats
