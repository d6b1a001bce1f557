// The stored settings file: any content is read, kept or set aside, and written back whole.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/system/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("settings-fuzz-" + std::to_string(::getpid()));
    static zindle::LogCapture quiet;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        zindle::StoredSettings settings(file);
        settings.GetInt("UnPackCode");
        settings.GetString("name");
        settings.SetInt("UnPackCode", 1);
    }
    // What was written reads back with the value just set.
    zindle::StoredSettings again(file);
    if (again.GetInt("UnPackCode") != 1) std::abort();
    std::filesystem::remove_all(folder);
    quiet.Clear();
    return 0;
}
