// Bundle archives from a damaged or hostile data folder: opening and reading every entry must
// end in a result or a refusal, never in a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resource/BundleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto archive = zindle::BundleArchive::OpenMemory(
        std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!archive) return 0;
    for (const auto& name : archive->EntryNames()) {
        archive->HasEntry(name);
        archive->ReadEntry(name, &error);
    }
    return 0;
}
