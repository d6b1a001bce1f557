// The list "files.txt": every path the safety check lets through must stay inside its folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "delivery/FileListText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& line : tovrin::FileListText::SplitLines(text)) {
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            std::abort();
        }
        const std::string path = tovrin::FileListText::PathOf(line);
        if (!tovrin::FileListText::IsSafeRelativePath(path)) continue;
        for (unsigned char c : path) {
            if (c < 0x20 || c == 0x7f) std::abort();  // the system would see another name
        }
        const std::filesystem::path parsed(path);
        if (parsed.is_absolute()) std::abort();
        for (const auto& step : parsed) {
            if (step == "..") std::abort();
        }
    }
    return 0;
}
