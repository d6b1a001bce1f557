#pragma once
// Private to the script host: the profiler behind the scripts' Profiler. A call and return hook
// keeps a shadow stack per coroutine; the time between two hook events goes to the function on
// top of the coroutine that ran in between, so a suspended coroutine gathers no time.

#include <lua.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zindle::lua {

class ScriptProfiler {
  public:
    /// Clears what was gathered and hooks `main` and `current` (the calling coroutine); the
    /// coroutines made from then on inherit the hook.
    void Start(lua_State* main, lua_State* current);
    /// Unhooks `main` and `current`; other coroutines drop their hook at their next event. The
    /// calls still open count as finished now.
    void Stop(lua_State* main, lua_State* current);
    bool IsRunning() const { return running_; }

    /// A table of the finished calls: calls, total and own milliseconds, by total time.
    std::string Report() const;
    /// One line per distinct stack, "outer;inner;innermost NANOSECONDS" of own time: the folded
    /// format flame-graph tools read.
    std::string Collapsed() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Function {
        std::string name;
        std::int64_t calls = 0;
        std::int64_t totalNs = 0;
        std::int64_t selfNs = 0;
    };
    struct Frame {
        int function;
        int node;
        std::int64_t selfNs = 0;
        std::int64_t childrenNs = 0;
    };
    /// A stack in the tree of stacks: its innermost function and its parent.
    struct Node {
        int parent;
        int function;
        std::int64_t selfNs = 0;
        std::map<int, int> children;
    };

    static void Hook(lua_State* L, lua_Debug* ar);
    void OnEvent(lua_State* L, lua_Debug* ar);
    /// Gives the time since the last event to the function on top of the last coroutine.
    void Attribute(Clock::time_point now);
    void Enter(std::vector<Frame>& stack, int function);
    void Leave(std::vector<Frame>& stack);
    int FunctionOf(lua_State* L, lua_Debug* ar);
    int ChildNode(int parent, int function);

    bool running_ = false;
    std::vector<Function> functions_;
    std::unordered_map<std::string, int> functionIds_;
    std::vector<Node> nodes_;
    std::unordered_map<lua_State*, std::vector<Frame>> stacks_;
    lua_State* lastThread_ = nullptr;
    Clock::time_point lastEvent_;
};

}  // namespace zindle::lua
