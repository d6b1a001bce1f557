#pragma once

namespace tovrin::app {

/// Puts every class-wide field of the program back to its value at process start: the facade,
/// the controller, the manager registry, the singletons of the scene. A run of the player does
/// this once; tests do it for every game they host.
void ResetClassWideState();

}  // namespace tovrin::app
