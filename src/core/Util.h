#pragma once
// Static helpers that scripts and native code share. The folder and network operations live in
// Util.cpp; the script calls, digests and plain helpers in the files of their subsystems.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/ScriptValue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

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

    // Script calls (UtilScript.cpp).
    using ScriptValue = zindle::lua::ScriptValue;
    using ScriptResults = std::optional<std::vector<ScriptValue>>;
    /// Calls module.func of the scripts through the script manager with the arguments; the
    /// results, or nothing when there is no script manager or no such function.
    static ScriptResults CallMethod(const std::string& module, const std::string& func,
                                    const std::vector<ScriptValue>& args);
    /// Frees what nothing uses any more: unused assets, then the scripts' garbage.
    static void ClearMemory();

    // Conversions (UtilScript.cpp). Unconvertible values throw std::invalid_argument, which a
    // script sees as an error.
    /// To a 32-bit integer: numbers round to nearest (halves to even), numeric texts are parsed.
    static std::int32_t Int(const ScriptValue& o);
    /// As Int, but nothing when the value does not convert.
    static std::optional<std::int32_t> TryInt(const ScriptValue& o);
    /// To a 32-bit float, then rounded to 2 decimals (halves to even).
    static float Float(const ScriptValue& o);
    /// To a 64-bit integer, as Int.
    static std::int64_t Long(const ScriptValue& o);

    // Plain helpers (UtilHelpers.cpp).
    /// A uniform integer in [min, max) from the engine's shared generator.
    static int Random(int min, int max);
    /// A uniform float in [min, max] from the engine's shared generator.
    static float Random(float min, float max);
    /// The part after the last "_"; the whole text when it has none.
    static std::string Uid(const std::string& uid);
    /// Milliseconds since 1970-01-01 00:00 universal time.
    static std::int64_t GetTime();
    /// The object at the path below `go`, or nothing.
    static zindle::Handle<zindle::SceneObject> Child(const zindle::SceneObject* go,
                                                     const std::string& subnode);
    /// The object at the path below the parent of `go`, or nothing.
    static zindle::Handle<zindle::SceneObject> Peer(const zindle::SceneObject* go,
                                                    const std::string& subnode);
    /// Destroys the children of `go`, from the last to the first; nothing when `go` is absent.
    static void ClearChild(const zindle::Transform* go);
    static void Log(const std::string& str);
    /// A line shown only when a run asks for debug lines (--log-level debug).
    static void LogDebug(const std::string& str);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);
    /// 0 outside the desktop editor. In the editor: -1 when the packaged content folder is
    /// missing, empty or has no "files.txt"; else -2 when the generated binding sources below
    /// the framework root are missing or empty; else 0.
    static int CheckRuntimeFile();

    // Digests (UtilDigest.cpp).
    /// The MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string md5(const std::string& source);
    /// The MD5 of the file's bytes; throws std::runtime_error "md5file() fail, error:" followed
    /// by the cause when it cannot be read.
    static std::string md5file(const std::string& file);
};

}  // namespace tovrin
