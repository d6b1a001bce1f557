// Every test runs with the engine's asset decoders registered, as the player has them.
#include "app/ComponentTypes.h"

namespace {
const bool registered = (tovrin::app::RegisterAssetKinds(), true);
}  // namespace
