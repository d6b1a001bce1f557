/*
 * Turns the bytes a debug client sends into calls on the Lua debugger, and the debugger's results
 * and stops into messages back. Poll receives bytes, gives them to the reader and passes each
 * whole message to Handle, which sends the response that Dispatch worked out. While a script is
 * held, the debugger calls Serve in a loop, so the same path answers requests until one of them
 * lets the game go on. Log lines wait in a locked queue until Poll, Stopped or Terminate sends
 * them.
 */
#include "platform/lua/debug/DapSession.h"

#include <filesystem>
#include <stdexcept>

namespace zindle::lua {

namespace {

using nlohmann::json;

// Coroutines are not shown as threads of their own: the threads request and each stopped event
// give this one id.
constexpr int kThreadId = 1;
// Sent to the client by initialize and compared with what it returns in setExceptionBreakpoints,
// so both must use this one constant.
constexpr const char* kErrorFilter = "errors";

int IntArgument(const json& arguments, const char* name, int fallback) {
    const auto found = arguments.find(name);
    if (found == arguments.end() || !found->is_number_integer()) return fallback;
    return found->get<int>();
}

std::string TextArgument(const json& arguments, const char* name) {
    const auto found = arguments.find(name);
    return found != arguments.end() && found->is_string() ? found->get<std::string>() : "";
}

json VariableJson(const DebugVariable& variable) {
    return {{"name", variable.name},
            {"value", variable.value},
            {"type", variable.type},
            {"variablesReference", variable.reference}};
}

}  // namespace

// Log lines waiting to go out as output events.
class DapSession::Output : public LogSink {
  public:
    // Only queues under the lock and leaves the transport to the main thread. The newline keeps
    // one line's text from running into the next.
    void Write(LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex);
        lines.push_back({level == LogLevel::Line ? "stdout" : "stderr", std::string(text) + "\n"});
    }
    std::vector<std::pair<std::string, std::string>> Take() {
        std::lock_guard lock(mutex);
        // Moving from the vector leaves it empty, so each line is taken once; the lock is held
        // until the returned vector has been built.
        return std::move(lines);
    }

  private:
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> lines;
};

DapSession::DapSession(Transport& transport, ScriptPaths paths)
    : transport_(transport),
      paths_(std::move(paths)),
      debugger_(*this),
      output_(std::make_shared<Output>()) {}

DapSession::~DapSession() = default;

std::shared_ptr<LogSink> DapSession::OutputSink() {
    // Shared ownership: the sink refers to nothing in the session, so a logger may go on writing
    // to it after the session is destroyed.
    return output_;
}

void DapSession::Poll(double seconds) {
    // Comes first because receiving is also what accepts a client, so Connected() must be asked
    // afterwards.
    const std::string bytes = transport_.Receive(seconds);
    if (transport_.Connected() && !connected_) {
        connected_ = true;
        // A message half received from the previous client must not be joined to the new client's
        // first bytes.
        reader_ = DapReader();
    }
    if (!transport_.Connected()) {
        if (connected_) ClientGone();
        output_->Take();  // nobody to tell
        return;
    }
    reader_.Append(bytes);
    try {
        while (auto message = reader_.Next()) Handle(*message);
    } catch (const DapFramingError& error) {
        Log::Warning(std::string("Debugger: the client's message is refused (") + error.what() +
                     "); the connection is closed");
        transport_.Close();
        ClientGone();
        return;
    }
    FlushOutput();
}

// Clearing configured_ makes the next client send configurationDone again; Reset also releases a
// script that is held, so the game runs on.
void DapSession::ClientGone() {
    connected_ = false;
    configured_ = false;
    debugger_.Reset();
}

bool DapSession::Serve() {
    // Without a client nobody can let the game go on: it does at once.
    if (!transport_.Connected()) return false;
    Poll(kServeSeconds);
    // Asked again because a disconnect request handled in Poll closes the connection; false makes
    // the debugger let the script go.
    return transport_.Connected();
}

void DapSession::Stopped(const DebugStop& stop) {
    if (!transport_.Connected()) return;
    // Lines logged before the stop go out first, so the client shows them ahead of it.
    FlushOutput();
    json body = {{"reason", stop.reason}, {"threadId", kThreadId}, {"allThreadsStopped", true}};
    if (stop.reason == "exception") {
        body["description"] = "Script error";
        body["text"] = stop.text;
    }
    SendEvent("stopped", std::move(body));
}

void DapSession::Terminate(int exitCode) {
    if (!transport_.Connected()) return;
    FlushOutput();
    SendEvent("exited", {{"exitCode", exitCode}});
    SendEvent("terminated", json::object());
}

void DapSession::FlushOutput() {
    for (auto& [category, text] : output_->Take()) {
        SendEvent("output", {{"category", category}, {"output", std::move(text)}});
    }
}

void DapSession::Send(json message) {
    message["seq"] = ++seq_;
    transport_.Send(FrameMessage(message));
}

void DapSession::SendEvent(const std::string& event, json body) {
    Send({{"type", "event"}, {"event", event}, {"body", std::move(body)}});
}

void DapSession::Handle(const json& message) {
    // Read as JSON and not as a string, so that a type of another kind compares unequal instead of
    // throwing.
    if (message.value("type", json()) != "request") return;
    const auto seq = message.find("seq");
    const auto command = message.find("command");
    const std::string name =
        command != message.end() && command->is_string() ? command->get<std::string>() : "";
    json response = {
        {"type", "response"},
        {"request_seq", seq != message.end() && seq->is_number_integer() ? *seq : json(0)},
        {"command", name}};
    const auto arguments = message.find("arguments");
    try {
        // The right side runs before the body entry is created, so a request that throws gets a
        // message and no body.
        response["body"] =
            Dispatch(name, arguments != message.end() && arguments->is_object() ? *arguments
                                                                                : json::object());
        response["success"] = true;
    } catch (const std::exception& error) {
        response["success"] = false;
        response["message"] = error.what();
    }
    // A resume request has only cleared a flag by now; the script moves on after Poll returns, so
    // the client gets this answer before any later stopped event.
    Send(std::move(response));
    // Must follow the response: it tells the client to send its breakpoints and then
    // configurationDone.
    if (name == "initialize") SendEvent("initialized", json::object());
    // Closing waits until here so that the answer to disconnect still goes out.
    if (name == "disconnect") {
        transport_.Close();
        ClientGone();
    }
}

json DapSession::Dispatch(const std::string& command, const json& arguments) {
    if (command == "initialize") {
        return {{"supportsConfigurationDoneRequest", true},
                {"supportsEvaluateForHovers", true},
                {"exceptionBreakpointFilters",
                 json::array({{{"filter", kErrorFilter},
                               {"label", "Script errors"},
                               {"description",
                                "Stop where a script raises an error that the "
                                "game logs"},
                               {"default", true}}})}};
    }
    if (command == "launch" || command == "attach" || command == "disconnect") {
        return json::object();
    }
    if (command == "configurationDone") {
        configured_ = true;
        return json::object();
    }
    if (command == "setBreakpoints") return SetBreakpoints(arguments);
    if (command == "setExceptionBreakpoints") {
        // The list is the complete choice: a filter left out, or an empty list, turns stopping on
        // errors off.
        bool errors = false;
        const auto filters = arguments.find("filters");
        if (filters != arguments.end() && filters->is_array()) {
            for (const auto& filter : *filters) errors = errors || filter == kErrorFilter;
        }
        debugger_.SetStopOnErrors(errors);
        return json::object();
    }
    if (command == "threads") {
        return {{"threads", json::array({{{"id", kThreadId}, {"name", "main"}}})}};
    }
    if (command == "stackTrace") return StackTrace(arguments);
    if (command == "scopes") {
        const DebugScopes scopes = debugger_.Scopes(IntArgument(arguments, "frameId", 0));
        return {{"scopes", json::array({{{"name", "Locals"},
                                         {"presentationHint", "locals"},
                                         {"variablesReference", scopes.locals},
                                         {"expensive", false}},
                                        {{"name", "Upvalues"},
                                         {"variablesReference", scopes.upvalues},
                                         {"expensive", false}}})}};
    }
    if (command == "variables") return Variables(arguments);
    if (command == "evaluate") return Evaluate(arguments);
    if (command == "continue") {
        debugger_.Continue();
        return {{"allThreadsContinued", true}};
    }
    if (command == "next") {
        debugger_.StepOver();
        return json::object();
    }
    if (command == "stepIn") {
        debugger_.StepIn();
        return json::object();
    }
    if (command == "stepOut") {
        debugger_.StepOut();
        return json::object();
    }
    if (command == "pause") {
        debugger_.Pause();
        return json::object();
    }
    throw std::runtime_error("unsupported request: " + command);
}

json DapSession::SetBreakpoints(const json& arguments) {
    const auto source = arguments.find("source");
    if (source == arguments.end() || !source->is_object()) {
        throw std::runtime_error("setBreakpoints needs a source");
    }
    std::string path = TextArgument(*source, "path");
    if (path.empty()) path = TextArgument(*source, "name");
    if (path.empty()) throw std::runtime_error("setBreakpoints needs a source path");
    std::vector<int> lines;
    const auto breakpoints = arguments.find("breakpoints");
    if (breakpoints != arguments.end() && breakpoints->is_array()) {
        for (const auto& breakpoint : *breakpoints) {
            if (breakpoint.is_object()) lines.push_back(IntArgument(breakpoint, "line", 0));
        }
    } else if (const auto bare = arguments.find("lines");
               bare != arguments.end() && bare->is_array()) {
        // The plain list of numbers is read only when there is no breakpoints array; an entry that
        // is no integer becomes 0 and is reported unusable below.
        for (const auto& line : *bare)
            lines.push_back(line.is_number_integer() ? line.get<int>() : 0);
    }
    const std::string script = paths_.ScriptOfClientPath(path);
    std::vector<int> kept;
    json shown = json::array();
    for (int line : lines) {
        const bool usable = line > 0;
        if (usable) kept.push_back(line);
        json breakpoint = {{"verified", usable}, {"line", line}, {"source", *source}};
        if (!usable) breakpoint["message"] = "no such line";
        shown.push_back(std::move(breakpoint));
    }
    debugger_.SetBreakpoints(script, kept);
    return {{"breakpoints", std::move(shown)}};
}

json DapSession::StackTrace(const json& arguments) {
    const std::vector<DebugFrame> frames = debugger_.StackTrace();
    const int start = std::max(IntArgument(arguments, "startFrame", 0), 0);
    const int levels = IntArgument(arguments, "levels", 0);
    json shown = json::array();
    // With enough frames, startFrame 2 and levels 3 show indices 2, 3 and 4; levels 0 or missing
    // shows all from start on.
    for (int i = start; i < static_cast<int>(frames.size()); ++i) {
        if (levels > 0 && i >= start + levels) break;
        const DebugFrame& frame = frames[i];
        json entry = {{"id", frame.id}, {"name", frame.name}, {"line", frame.line}, {"column", 0}};
        if (!frame.script.empty()) {
            entry["source"] = {{"name", std::filesystem::path(frame.script).filename().string()},
                               {"path", paths_.ClientPath(frame.script)}};
            entry["column"] = 1;
        }
        if (frame.label) entry["presentationHint"] = "label";
        shown.push_back(std::move(entry));
    }
    // The full count, not the number shown, so the client can ask for the rest.
    return {{"stackFrames", std::move(shown)}, {"totalFrames", frames.size()}};
}

json DapSession::Variables(const json& arguments) {
    json shown = json::array();
    // Reference 0, the fallback, is refused by the debugger, whose references start at 1.
    for (const auto& variable :
         debugger_.Variables(IntArgument(arguments, "variablesReference", 0)))
        shown.push_back(VariableJson(variable));
    return {{"variables", std::move(shown)}};
}

json DapSession::Evaluate(const json& arguments) {
    // Without a frameId the expression sees only the globals.
    const DebugVariable result = debugger_.Evaluate(TextArgument(arguments, "expression"),
                                                    IntArgument(arguments, "frameId", 0));
    return {
        {"result", result.value}, {"type", result.type}, {"variablesReference", result.reference}};
}

}  // namespace zindle::lua
