#pragma once
// SIGINT and SIGTERM as a quit of the frame loop, the way a script's Application.Quit ends a run.

namespace zindle {

class Engine;

/// The handlers only record the signal; a hook at the Input phase of the next frame asks the
/// engine to quit, so the loop ends and the run is torn down as after any quit (settings and
/// logs closed in order). A signal the process started with ignored (a background job's
/// SIGINT) stays ignored. After the first signal its default action is back, so a second one
/// ends a shutdown that hangs. SDL installs no handlers of its own where the engine starts it.
///
/// A signal belongs to the process, not to an engine: the received signal is the one piece of
/// process-wide state here, kept for the handler's sake.
class QuitSignals {
  public:
    /// Installs the handlers (the first call in a process) and the quit hook on `engine`.
    static void Install(Engine& engine);
    /// The first quit signal received since the handlers were installed, 0 for none.
    static int Received();
};

}  // namespace zindle
