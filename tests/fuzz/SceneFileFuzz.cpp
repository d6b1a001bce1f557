// Scene and template files: parsing, listing the assets and building detached objects must end
// in objects or a SceneFileError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ComponentTypes.h"
#include "platform/base/Log.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/SceneFileError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (tovrin::app::RegisterComponentTypes(), true);
    static zindle::LogCapture quiet;
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto document = zindle::SceneFile::Parse(text, "fuzz.scene.json");
        try {
            zindle::SceneFile::ListAssetReferences(document, "fuzz.scene.json");
        } catch (const zindle::SceneFileError&) {
        }
        zindle::SceneFile::BuildDetached(document, "fuzz.scene.json");
    } catch (const zindle::SceneFileError&) {
    }
    quiet.Clear();
    return 0;
}
