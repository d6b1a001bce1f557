#pragma once
// Static helpers that scripts and native code share. The folder and network operations live in
// Util.cpp; the script calls, digests and plain helpers in the files of their subsystems.

#include <string>

namespace tovrin {

class Util {
public:
    /// The writable data folder, ending with "/". On Android, iOS and the Linux player: the
    /// persistent data path + "/tovrin/"; in the macOS editor: the application data path up to
    /// its last "/" + "tovrin/"; elsewhere "c:/tovrin/".
    static std::string DataPath();
    /// The read-only packaged content folder, ending with "/".
    static std::string AppContentPath();
    /// The base address bundles are loaded from, ending with "/".
    static std::string GetRelativePath();
    /// The whole file as text; empty, with an error line, when it cannot be read.
    static std::string GetFileText(const std::string& path);
    /// Whether the network is reachable at all.
    static bool NetAvailable();
    /// Whether the network is reachable through a local-area (Wi-Fi) link.
    static bool IsWifi();
    static bool CheckEnvironment() { return true; }
};

}  // namespace tovrin
