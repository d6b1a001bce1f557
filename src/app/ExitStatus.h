#pragma once
// The player's exit statuses; the README lists them.

namespace tovrin::app {

inline constexpr int kStatusOk = 0;
/// The run could not go on: no display for the window, a start scene or deployment file that
/// cannot be read, a screenshot that cannot be written.
inline constexpr int kStatusFatal = 1;
/// A bad command line.
inline constexpr int kStatusBadOption = 2;
/// A headless run logged script errors or native exceptions (unless --allow-errors).
inline constexpr int kStatusScriptErrors = 3;
/// A headless run whose boot stopped on the loading screen (no packaged list, a failed update).
inline constexpr int kStatusBootStopped = 4;
/// SIGINT and SIGTERM end a run with 128 + the signal's number.

}  // namespace tovrin::app
