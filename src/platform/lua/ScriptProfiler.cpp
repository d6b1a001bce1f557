/*
 * Measures script time through Lua's call and return hooks. Each event first charges the time
 * since the previous one to the function then on top, and only then changes the stack of open
 * frames. Every coroutine has its own stack, while all share one table of functions and one tree
 * of call paths. Leaving a frame moves its time into both, Report prints the table and Collapsed
 * prints the tree. Start discards earlier results, and Stop closes the frames still open so that
 * their time is counted.
 */
#include "platform/lua/ScriptProfiler.h"

#include <algorithm>
#include <cstdio>

#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

// Node 0 stands for no function; it is the parent of each stack's first frame.
constexpr int kRoot = 0;

// Gives "Update (Logic/Game:12)" for a script function, "print [C]" for a native one, and "?"
// where Lua knows no name for the call.
std::string FunctionName(const lua_Debug& ar) {
    if (*ar.what == 'm') return std::string("main chunk (") + ar.short_src + ")";
    std::string name = ar.name != nullptr ? ar.name : "?";
    if (*ar.what == 'C') return name + " [C]";
    return name + " (" + ar.short_src + ":" + std::to_string(ar.linedefined) + ")";
}

}  // namespace

void ScriptProfiler::Start(lua_State* main, lua_State* current) {
    functions_.clear();
    functionIds_.clear();
    nodes_.assign(1, Node{-1, -1, 0, {}});
    stacks_.clear();
    // Without a last thread Attribute does nothing, so the time before the first event is charged
    // to no one.
    lastThread_ = nullptr;
    lastEvent_ = Clock::now();
    running_ = true;
    constexpr int kMask = LUA_MASKCALL | LUA_MASKRET;
    // Hooks belong to a single Lua thread. A new coroutine inherits its creator's hook, but one
    // that already exists and is not current goes unmeasured.
    lua_sethook(main, &Hook, kMask, 0);
    if (current != nullptr) lua_sethook(current, &Hook, kMask, 0);
}

void ScriptProfiler::Stop(lua_State* main, lua_State* current) {
    if (!running_) return;
    // Calls still open count their time up to now.
    Attribute(Clock::now());
    for (auto& [thread, stack] : stacks_) {
        while (!stack.empty()) Leave(stack);
    }
    stacks_.clear();
    running_ = false;
    // Other coroutines may still carry the hook; Hook removes it at their next event, once it sees
    // that profiling has stopped.
    lua_sethook(main, nullptr, 0, 0);
    if (current != nullptr) lua_sethook(current, nullptr, 0, 0);
}

void ScriptProfiler::Hook(lua_State* L, lua_Debug* ar) {
    HostState& state = StateOf(L);
    if (!state.profiler || !state.profiler->running_) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    state.profiler->OnEvent(L, ar);
}

int ScriptProfiler::FunctionOf(lua_State* L, lua_Debug* ar) {
    lua_getinfo(L, "Sn", ar);
    // Lua functions by their definition (all closures of one merge); native ones by name.
    std::string key = *ar->what == 'C'
                          ? std::string("C:") + (ar->name ? ar->name : "?")
                          : std::string(ar->source) + ":" + std::to_string(ar->linedefined);
    // The id is the index the new entry is about to get in functions_, so the push must follow
    // directly. The display name stays the one from the first sighting.
    auto [it, added] = functionIds_.try_emplace(key, static_cast<int>(functions_.size()));
    if (added) functions_.push_back({FunctionName(*ar)});
    return it->second;
}

int ScriptProfiler::ChildNode(int parent, int function) {
    // Nodes stand for call paths, not functions: a function called from two places has two nodes
    // but one entry in functions_.
    auto& children = nodes_[parent].children;
    if (auto it = children.find(function); it != children.end()) return it->second;
    // Noted before the push, which may move the parent's node.
    const int child = static_cast<int>(nodes_.size());
    children.emplace(function, child);
    nodes_.push_back(Node{parent, function, 0, {}});
    return child;
}

void ScriptProfiler::Enter(std::vector<Frame>& stack, int function) {
    // A coroutine's first frame hangs from the root, so its paths do not include whoever resumed
    // it.
    int parent = stack.empty() ? kRoot : stack.back().node;
    stack.push_back(Frame{function, ChildNode(parent, function)});
    ++functions_[function].calls;
}

void ScriptProfiler::Leave(std::vector<Frame>& stack) {
    Frame frame = stack.back();
    stack.pop_back();
    Function& function = functions_[frame.function];
    function.selfNs += frame.selfNs;
    nodes_[frame.node].selfNs += frame.selfNs;
    // If A spends 3 itself and calls B for 5, leaving B adds 5 to A's children, and leaving A
    // gives it self 3 and total 8.
    const std::int64_t inclusive = frame.selfNs + frame.childrenNs;
    // A recursive call's time is in the outermost call already.
    bool outermost = std::none_of(stack.begin(), stack.end(), [&](const Frame& open) {
        return open.function == frame.function;
    });
    // If F runs 6 itself and its inner F runs 4, the inner call adds nothing here and the outer
    // adds 10, not 14.
    if (outermost) function.totalNs += inclusive;
    if (!stack.empty()) stack.back().childrenNs += inclusive;
}

void ScriptProfiler::Attribute(Clock::time_point now) {
    // The time belongs to the thread of the previous event, which differs from the current one
    // when a coroutine was just resumed or has yielded.
    if (lastThread_ == nullptr) return;
    auto it = stacks_.find(lastThread_);
    if (it != stacks_.end() && !it->second.empty()) {
        it->second.back().selfNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastEvent_).count();
    }
}

void ScriptProfiler::OnEvent(lua_State* L, lua_Debug* ar) {
    Attribute(Clock::now());
    std::vector<Frame>& stack = stacks_[L];
    int function = FunctionOf(L, ar);
    if (ar->event == LUA_HOOKCALL) {
        Enter(stack, function);
    } else if (ar->event == LUA_HOOKTAILCALL) {
        // The caller's frame is gone and gets no return event of its own.
        if (!stack.empty()) Leave(stack);
        // The new frame hangs from the caller's parent: when A, called by M, tail-calls B, the
        // paths are M;A and M;B, not M;A;B.
        Enter(stack, function);
    } else {
        // Frames above the returning one were unwound by an error and got no return event.
        auto match = std::find_if(stack.rbegin(), stack.rend(),
                                  [&](const Frame& open) { return open.function == function; });
        // No match means the call began before profiling did; the stack is left as it is.
        if (match != stack.rend()) {
            // With A, B, C open and B returning, the match is 1 from the top, so keep is 3 - 1 - 1
            // = 1: C and B are left and A stays.
            const std::size_t keep =
                stack.size() - static_cast<std::size_t>(match - stack.rbegin()) - 1;
            while (stack.size() > keep) Leave(stack);
        }
        // Finished coroutines leave no entry behind. The reference to the stack is invalid from
        // here on.
        if (stack.empty()) stacks_.erase(L);
    }
    lastThread_ = L;
    // The hook's own work goes to no one.
    lastEvent_ = Clock::now();
}

std::string ScriptProfiler::Report() const {
    std::vector<const Function*> sorted;
    for (const Function& function : functions_) {
        if (function.calls > 0) sorted.push_back(&function);  // seen returning only
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Function* a, const Function* b) {
        // Longest total first; equal totals are ordered by name.
        return a->totalNs != b->totalNs ? a->totalNs > b->totalNs : a->name < b->name;
    });
    std::string text = "    calls    total ms     self ms  function\n";
    char line[64];
    for (const Function* function : sorted) {
        // Only the numbers pass through the fixed buffer; the name is appended afterwards and so
        // is never cut. 2500000 ns prints as 2.500 ms.
        std::snprintf(line, sizeof line, "%9lld %11.3f %11.3f  ",
                      static_cast<long long>(function->calls), function->totalNs / 1e6,
                      function->selfNs / 1e6);
        text += line + function->name + "\n";
    }
    return text;
}

std::string ScriptProfiler::Collapsed() const {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        // A node without time of its own gets no line, but still appears in the paths of its
        // callees.
        if (nodes_[i].selfNs <= 0) continue;
        std::string path;
        // Climbs from the node to the root, putting each name in front, so the outermost call
        // comes first: "main;A;B 1500".
        for (int node = static_cast<int>(i); node != kRoot; node = nodes_[node].parent) {
            std::string name = functions_[nodes_[node].function].name;
            // A frame's name may hold neither the separator nor the line's end.
            std::replace(name.begin(), name.end(), ';', ',');
            std::replace(name.begin(), name.end(), '\n', ' ');
            path = path.empty() ? name : name + ";" + path;
        }
        lines.push_back(path + " " + std::to_string(nodes_[i].selfNs));
    }
    // Sorting makes the order independent of which path was called first.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace zindle::lua
