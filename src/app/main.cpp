#include <filesystem>

#include "app/Player.h"
#include "app/PlayerOptions.h"
#include "app/ScriptApiFiles.h"

namespace {

// The packed sample content sits beside the build's bin/ folder; an installation puts it in
// share/tovrin/game beside its bin/.
std::string DefaultAppData(const char* argv0) {
    std::error_code error;
    auto exe = std::filesystem::canonical("/proc/self/exe", error);
    if (error) exe = std::filesystem::absolute(argv0);
    const auto prefix = exe.parent_path().parent_path();
    if (std::filesystem::exists(prefix / "game")) return (prefix / "game").string();
    return (prefix / "share" / "tovrin" / "game").string();
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = tovrin::app::ParsePlayerOptions(argc, argv, DefaultAppData(argv[0]));
    if (!parsed.options) return parsed.exitStatus;
    if (tovrin::app::WantsScriptApiFiles(*parsed.options)) {
        return tovrin::app::WriteScriptApiFiles(*parsed.options);
    }
    return tovrin::app::RunPlayer(*parsed.options);
}
