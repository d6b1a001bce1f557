#include "platform/net/HttpClient.h"

#include <map>
#include <thread>
#include <utility>

#include "platform/base/HandOverQueue.h"
#include "platform/net/WebTransfer.h"

namespace zindle {

namespace {

struct InFlight {
    std::thread worker;
    std::shared_ptr<WebTransferCancel> cancel;
    // Kept here, on the main side, so a callback holding script references is never destroyed
    // on a worker thread.
    HttpClient::Completion done;
};

}  // namespace

/// The client's requests. Touched on the main thread only; workers see it through a weak
/// reference carried by the action they post, which finds it gone once the client is destroyed.
struct HttpClient::Core {
    std::map<std::uint64_t, InFlight> inFlight;
    std::uint64_t nextId = 1;

    /// Ends the record of a delivered request and hands back its callback.
    Completion Finish(std::uint64_t id) {
        auto found = inFlight.find(id);
        if (found == inFlight.end()) return {};
        // The worker has posted its result and is returning, so this join is brief.
        if (found->second.worker.joinable()) found->second.worker.join();
        Completion done = std::move(found->second.done);
        inFlight.erase(found);
        return done;
    }
};

HttpClient::HttpClient(HandOverQueue& dispatcher)
    : dispatcher_(dispatcher), core_(std::make_shared<Core>()) {}

HttpClient::~HttpClient() {
    for (auto& [id, request] : core_->inFlight) request.cancel->Cancel();
    for (auto& [id, request] : core_->inFlight) {
        if (request.worker.joinable()) request.worker.join();
    }
    core_->inFlight.clear();
}

void HttpClient::Get(std::string url, Completion done) {
    Send("GET", std::move(url), {}, {}, std::move(done));
}

void HttpClient::Post(std::string url, std::string body, std::string contentType, Completion done) {
    Send("POST", std::move(url), std::move(body), std::move(contentType), std::move(done));
}

std::size_t HttpClient::PendingCount() const {
    return core_->inFlight.size();
}

void HttpClient::Send(std::string method, std::string url, std::string body,
                      std::string contentType, Completion done) {
    WebTransferRequest request;
    request.address = std::move(url);
    request.method = std::move(method);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.timeoutSeconds = timeoutSeconds_;

    std::uint64_t id = core_->nextId++;
    auto cancel = std::make_shared<WebTransferCancel>();
    std::weak_ptr<Core> weakCore = core_;
    HandOverQueue* dispatcher = &dispatcher_;
    std::thread worker([request = std::move(request), cancel, weakCore, dispatcher, id] {
        HttpResponse response;
        auto sink = [&response](const char* data, std::size_t size) {
            response.body.append(data, size);
            return true;
        };
        WebTransferResult result = RunWebTransfer(request, *cancel, sink, {});
        // Only the client's destructor cancels, and it drops every completion anyway.
        if (result.cancelled) return;
        response.statusCode = result.responseCode;
        response.error = std::move(result.error);
        dispatcher->Post([weakCore, id, response = std::move(response)] {
            auto core = weakCore.lock();
            if (!core) return;
            Completion done = core->Finish(id);
            if (done) done(response);
        });
    });
    // The worker's action cannot run before this: it runs on the main thread, which is here.
    core_->inFlight.emplace(id, InFlight{std::move(worker), std::move(cancel), std::move(done)});
}

}  // namespace zindle
