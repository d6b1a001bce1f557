#pragma once

namespace tovrin::app {

/// Registers every component type that scene files and templates may name, once per process.
void RegisterComponentTypes();
/// Registers the engine's asset decoders (textures, sprites, materials, audio clips, templates)
/// in the process-wide table, once per process.
void RegisterAssetKinds();

}  // namespace tovrin::app
