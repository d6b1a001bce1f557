/*
 * Builds every request up front, then starts one thread per connection. The threads draw record
 * indexes from a shared atomic counter and each sends one request at a time, waiting for the
 * reply. Counts and latencies stay local to a thread until it ends and merges them into the report
 * under a mutex, so the report is complete only after all the joins. A reply other than 200 counts
 * as failed, and a broken connection ends its thread.
 */
#include "stats/LoadRun.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/base/Digest.h"

namespace tovrin::stats {

namespace {

using Clock = std::chrono::steady_clock;

// Escapes every byte, not just the reserved ones, so the result is exactly three times as long.
// Base64's "+" (0x2b) becomes "%2b" and so cannot be read as a space in the query.
std::string PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes of 0x80 and above; a signed char
    // could give a negative index.
    for (unsigned char c : text) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

/// The request of record `index`, and its id.
std::pair<std::string, std::string> RecordRequest(const LoadOptions& options, std::int64_t base,
                                                  size_t index) {
    const std::string id = std::to_string(base + static_cast<std::int64_t>(index));
    // The values depend only on the index, so users and stages repeat: index 5003 gives uid
    // "load-3" and stage 3. Only the id differs from run to run.
    const nlohmann::ordered_json record = {{"_id", id},
                                           {"_game_id", 1003},
                                           {"_type", 2},
                                           {"_time", 1700000000 + static_cast<std::int64_t>(index)},
                                           {"_v", 4},
                                           {"_user",
                                            {{"uid", "load-" + std::to_string(index % 5000)},
                                             {"ua", ""},
                                             {"ip", "127.0.0.1"},
                                             {"gaid", "load-" + std::to_string(index % 5000)},
                                             {"device", "ANDROID|load|tool"}}},
                                           {"_param", {{"stage", index % 40}, {"result", "win"}}}};
    const auto q = PercentEncode(
        zindle::Base64Encode(zindle::AesCbcEncrypt(record.dump(), options.key, options.iv)));
    return {"GET /r?v=4&game_id=1003&q=" + q + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", id};
}

// Tries each resolved address in turn and keeps the first that accepts; returns -1 when none does.
// The caller owns the descriptor.
int Connect(const LoadOptions& options) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(options.host.c_str(), std::to_string(options.port).c_str(), &hints, &found) !=
        0)
        return -1;
    int fd = -1;
    for (auto* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            // Resetting to -1 lets the loop go on to the next address; a closed descriptor left
            // here would end it and be returned.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Bounds each recv to five seconds, so a silent server makes Exchange return 0 and
        // RunLoad's joins can finish. A run may therefore outlast its time limit by the wait for a
        // last reply.
        const timeval wait{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    return fd;
}

/// Sends one request and reads its reply; the status, or 0 when the connection failed.
int Exchange(int fd, const std::string& request, std::string& buffer) {
    // A send may take only part of the request, so the rest is sent in turn. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of a SIGPIPE that would end the process.
    for (size_t sent = 0; sent < request.size();) {
        const auto n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return 0;
        sent += static_cast<size_t>(n);
    }
    // The buffer is examined before reading, since one recv may bring a partial reply or bytes
    // beyond it.
    for (;;) {
        const auto end = buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            // A match counts only before the blank line, so body text cannot pass for the header;
            // 16 is the length of the searched name with its colon and space. Without the header
            // the body is taken as empty.
            const auto length = buffer.find("Content-Length: ");
            const size_t body = length != std::string::npos && length < end
                                    ? std::stoul(buffer.substr(length + 16))
                                    : 0;
            // For "HTTP/1.1 200 OK", "Content-Length: 2" and the body "ok", end is 34 and the
            // whole reply is 34 + 4 + 2 = 40 bytes.
            if (buffer.size() >= end + 4 + body) {
                // "HTTP/1.1 " is nine characters, so the status digits start at offset 9.
                const int status = buffer.size() > 12 ? std::atoi(buffer.c_str() + 9) : 0;
                buffer.erase(0, end + 4 + body);
                return status;
            }
        }
        char chunk[4096];
        const auto n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return 0;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

// A name may resolve to several addresses and Connect may use whichever answers, so one address
// outside loopback is enough to refuse the host. A name that does not resolve is refused too.
bool IsLoopback(const std::string& host) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    bool loopback = found != nullptr;
    for (auto* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            const auto address = ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
            loopback = loopback && (address >> 24) == 127;
        } else if (a->ai_family == AF_INET6) {
            loopback = loopback && IN6_IS_ADDR_LOOPBACK(
                                       &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        } else {
            loopback = false;
        }
    }
    ::freeaddrinfo(found);
    return loopback;
}

LoadReport RunLoad(const LoadOptions& options, const std::atomic<bool>* stop,
                   std::atomic<size_t>* acknowledgedSoFar) {
    if (options.connections < 1 || options.connections > kMaxLoadConnections)
        throw std::invalid_argument("connections must be 1 to " +
                                    std::to_string(kMaxLoadConnections));
    if (options.records < 1 || options.records > kMaxLoadRecords)
        throw std::invalid_argument("records must be 1 to " + std::to_string(kMaxLoadRecords));
    if (options.timeLimit <= std::chrono::milliseconds(0) || options.timeLimit > kMaxLoadTime)
        throw std::invalid_argument("the time limit must be within " +
                                    std::to_string(kMaxLoadTime.count()) + " s");
    if (!IsLoopback(options.host))
        throw std::invalid_argument(options.host + " is not a loopback address");

    // Ids of this run, distinct from any other run's: a random base in the range of the game's.
    std::mt19937_64 random{std::random_device{}()};
    // The base is below 2^62 + 2^59, so adding an index of up to a million stays well within a
    // signed 64-bit integer.
    const std::int64_t base =
        (std::int64_t{1} << 62) + static_cast<std::int64_t>(random() % (std::uint64_t{1} << 59));
    std::vector<std::pair<std::string, std::string>> requests;
    // Built before the clock starts, so encryption time does not count in the latencies or the
    // rate.
    requests.reserve(options.records);
    for (size_t i = 0; i < options.records; ++i)
        requests.push_back(RecordRequest(options, base, i));

    std::atomic<size_t> next{0};
    std::mutex mutex;
    LoadReport report;
    std::vector<double> latencies;
    const auto start = Clock::now();
    const auto deadline = start + options.timeLimit;
    std::vector<std::thread> threads;
    for (int c = 0; c < options.connections; ++c) {
        threads.emplace_back([&] {
            std::vector<double> mine;
            std::vector<std::string> acknowledged;
            size_t sent = 0, failed = 0;
            int fd = Connect(options);
            std::string buffer;
            // next++ gives each index to one thread only. A thread that then stops for the
            // deadline leaves its record unsent and uncounted; a thread that could not connect
            // takes no index.
            for (size_t i; fd >= 0 && (i = next++) < requests.size();) {
                if ((stop && *stop) || Clock::now() >= deadline) break;
                const auto before = Clock::now();
                // Counted before the outcome is known; each exchange then ends as acknowledged or
                // failed, so sent is the sum of the two.
                ++sent;
                const int status = Exchange(fd, requests[i].first, buffer);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (status == 200) {
                    acknowledged.push_back(requests[i].second);
                    if (acknowledgedSoFar) ++*acknowledgedSoFar;
                } else {
                    ++failed;
                    // Status 0 means the connection is unusable, so the thread ends without
                    // reconnecting; after other refusals it goes on over the same connection.
                    if (status == 0) break;
                }
            }
            if (fd >= 0) ::close(fd);
            std::lock_guard lock(mutex);
            report.sent += sent;
            report.failed += failed;
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            report.acknowledgedIds.insert(report.acknowledgedIds.end(), acknowledged.begin(),
                                          acknowledged.end());
        });
    }
    for (auto& thread : threads) thread.join();
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report.acknowledged = report.acknowledgedIds.size();
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        // With 150 latencies, 0.99 gives 148.5, cut to index 148, the second largest. The min
        // keeps the index inside the vector.
        const auto at = [&](double q) {
            return latencies[std::min(
                latencies.size() - 1,
                static_cast<size_t>(q * static_cast<double>(latencies.size())))];
        };
        report.p50Ms = at(0.50);
        report.p99Ms = at(0.99);
        report.maxMs = latencies.back();
    }
    return report;
}

}  // namespace tovrin::stats
