#pragma once

namespace tovrin::app {

/// Registers every component type that scene files and templates may name, once per process.
void RegisterComponentTypes();

}  // namespace tovrin::app
