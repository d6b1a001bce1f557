#pragma once
// The script host's profiler and debugger, as scripts reach them:
//
//   Profiler.Start() ... Profiler.Stop()
//   print(Profiler.Report())               -- calls, total and own time per script function
//   Profiler.WriteCollapsed("prof.folded") -- stacks for flame-graph tools
//   Debugger.Traceback([co][, message]), Debugger.Locals([co,] level), Debugger.Break([message])

#include <string>

namespace zindle::lua {

class ScriptHost;

/// Binds the classes Profiler and Debugger (static members only) in `module`.
void RegisterScriptInspectors(ScriptHost& host, const std::string& module);

}  // namespace zindle::lua
