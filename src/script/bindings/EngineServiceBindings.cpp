// The engine's class-wide services as scripts see them: clocks, application facts, the screen,
// stored settings, the shared random generator and the log. All members are static and act on
// the running engine.

#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/base/Time.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Engine;

// Scripts know these as classes; natively they are parts of the application facts and the log.
struct Screen {};
// Both structs stay empty and are never instantiated here. They give Class a distinct type to
// register under, and all their members are static.
struct Debug {};

// Looks the clock up on every access instead of keeping a reference, so a script reads the engine
// that is current at that moment. The result is const; the timeScale setter therefore goes to the
// engine itself.
const zindle::Time& Clock() {
    return Engine::Current().GetTime();
}

// Also serves the Screen class, whose size and sleep setting belong to the application facts.
zindle::Application& App() {
    return zindle::Application::Of(Engine::Current());
}

// The store belongs to the current engine and is looked up on each call, like the clock.
zindle::StoredSettings& Settings() {
    return zindle::StoredSettings::Of(Engine::Current());
}

// This is the engine's own generator, not one kept for scripts: draws and seeds from scripts act
// on the same sequence that native users of GetRandom see.
zindle::RandomGenerator& Draws() {
    return Engine::Current().GetRandom();
}

// Binds the clock. Everything is read-only except timeScale, which scripts may set, for example to
// slow the game down; the value is handed to the engine without a range check here.
void RegisterTime(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<zindle::Time>("Time")
        .StaticReadOnly("deltaTime", [] { return Clock().deltaTime(); })
        .StaticReadOnly("unscaledDeltaTime", [] { return Clock().unscaledDeltaTime(); })
        .StaticReadOnly("time", [] { return Clock().time(); })
        .StaticReadOnly("unscaledTime", [] { return Clock().unscaledTime(); })
        .StaticReadOnly("fixedDeltaTime", [] { return Clock().fixedDeltaTime(); })
        .StaticReadOnly("frameCount",
                        [] { return static_cast<std::int64_t>(Clock().frameCount()); })
        .StaticProperty(
            "timeScale", [] { return Clock().timeScale(); },
            [](double scale) { Engine::Current().GetTime().setTimeScale(scale); });
}

// Binds application facts, the frame rate target and the quit request. Paths and device facts are
// fetched at each read, not stored at registration.
void RegisterApplication(ScriptHost& host) {
    using zindle::RuntimePlatform;
    auto module = host.Module(zindle::lua::kEngineModule);
    // The names map to the enum's integer values, and Application.platform returns the same
    // integers, so a script can test platform == RuntimePlatform.Android. A platform added to the
    // enum needs an entry here before scripts can name it.
    module.Enum("RuntimePlatform",
                {{"OSXEditor", static_cast<int>(RuntimePlatform::OSXEditor)},
                 {"OSXPlayer", static_cast<int>(RuntimePlatform::OSXPlayer)},
                 {"WindowsPlayer", static_cast<int>(RuntimePlatform::WindowsPlayer)},
                 {"WindowsEditor", static_cast<int>(RuntimePlatform::WindowsEditor)},
                 {"IPhonePlayer", static_cast<int>(RuntimePlatform::IPhonePlayer)},
                 {"Android", static_cast<int>(RuntimePlatform::Android)},
                 {"LinuxPlayer", static_cast<int>(RuntimePlatform::LinuxPlayer)},
                 {"LinuxEditor", static_cast<int>(RuntimePlatform::LinuxEditor)}});
    module.Class<zindle::Application>("Application")
        .StaticReadOnly("platform", [] { return static_cast<int>(App().platform()); })
        .StaticReadOnly("dataPath", [] { return App().dataPath(); })
        .StaticReadOnly("persistentDataPath", [] { return App().persistentDataPath(); })
        .StaticReadOnly("streamingAssetsPath", [] { return App().streamingAssetsPath(); })
        .StaticReadOnly("isMobilePlatform", [] { return App().isMobilePlatform(); })
        .StaticReadOnly("isEditor", [] { return App().isEditor(); })
        .StaticReadOnly("isBatchMode", [] { return App().isBatchMode(); })
        .StaticReadOnly("deviceName", [] { return App().deviceName(); })
        .StaticReadOnly("deviceModel", [] { return App().deviceModel(); })
        .StaticProperty(
            "targetFrameRate", [] { return App().targetFrameRate(); },
            [](int fps) { App().setTargetFrameRate(fps); })
        .StaticMethod("OpenURL", [](const std::string& url) { App().OpenURL(url); })
        // Ends the run at the end of this frame: the player's loop stops once a quit is asked.
        .StaticMethod("Quit", [] { Engine::Current().RequestQuit(); });
}

// Binds the screen size, which scripts can read but not set, and the sleep setting, which they can
// change.
void RegisterScreen(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    // These constants are the named values for Screen.sleepTimeout. The setter accepts a plain int
    // and passes it on as it is, so other numbers reach the application too.
    module.Enum("SleepTimeout", {{"NeverSleep", zindle::SleepTimeout::NeverSleep},
                                 {"SystemSetting", zindle::SleepTimeout::SystemSetting}});
    module.Class<Screen>("Screen")
        .StaticReadOnly("width", [] { return App().screenWidth(); })
        .StaticReadOnly("height", [] { return App().screenHeight(); })
        .StaticProperty(
            "sleepTimeout", [] { return App().sleepTimeout(); },
            [](int timeout) { App().setSleepTimeout(timeout); });
}

// Binds the key and value store. Each getter has a form with a default and a form without; in the
// latter the store decides what a missing key gives. The setters and deletions here do not call
// Save, and Save hands its result back to the script.
void RegisterStoredSettings(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<zindle::StoredSettings>("StoredSettings")
        .StaticMethod("GetInt", [](const std::string& key) { return Settings().GetInt(key); })
        .StaticMethod("GetInt",
                      [](const std::string& key, int defaultValue) {
                          // The default comes from the script and is passed straight to the store;
                          // nothing is written under the key by this lambda.
                          return Settings().GetInt(key, defaultValue);
                      })
        .StaticMethod("SetInt",
                      [](const std::string& key, int value) { Settings().SetInt(key, value); })
        .StaticMethod("GetString", [](const std::string& key) { return Settings().GetString(key); })
        .StaticMethod("GetString",
                      [](const std::string& key, const std::string& defaultValue) {
                          return Settings().GetString(key, defaultValue);
                      })
        .StaticMethod("SetString",
                      [](const std::string& key, const std::string& value) {
                          Settings().SetString(key, value);
                      })
        .StaticMethod("HasKey", [](const std::string& key) { return Settings().HasKey(key); })
        .StaticMethod("DeleteKey", [](const std::string& key) { Settings().DeleteKey(key); })
        .StaticMethod("DeleteAll", [] { Settings().DeleteAll(); })
        .StaticMethod("Save", [] { return Settings().Save(); });
}

// Binds the shared generator. Range(1, 3) with two integers can give 1 or 2, while Range(1.0, 3)
// is a float draw that may reach 3. Seed reinterprets a signed number as unsigned, so -1 becomes
// 18446744073709551615, and different seeds stay different after the cast.
void RegisterRandom(ScriptHost& host) {
    // The float form first: a tie in overload choice (a whole float beside an integer) goes to
    // it, so any float argument picks the inclusive float range and only two integers the
    // exclusive integer range.
    host.Module(zindle::lua::kEngineModule)
        .Class<zindle::RandomGenerator>("Random")
        .StaticMethod("Range", [](float min, float max) { return Draws().Range(min, max); })
        .StaticMethod("Range", [](int min, int max) { return Draws().Range(min, max); })
        .StaticReadOnly("value", [] { return Draws().Value(); })
        .StaticMethod("Seed",
                      [](std::int64_t seed) { Draws().Seed(static_cast<std::uint64_t>(seed)); });
}

// Binds the log. Debug.Log writes through Log::Line, while LogDebug is the one that uses the debug
// level. The parameter is a string, so scripts should build the whole message before the call.
void RegisterDebug(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Debug>("Debug")
        .StaticMethod("Log", [](const std::string& text) { zindle::Log::Line(text); })
        .StaticMethod("LogDebug", [](const std::string& text) { zindle::Log::Debug(text); })
        .StaticMethod("LogWarning", [](const std::string& text) { zindle::Log::Warning(text); })
        .StaticMethod("LogError", [](const std::string& text) { zindle::Log::Error(text); });
}

}  // namespace

// The entry point for this group. Registration needs the host alone: the engine is looked up
// inside the callbacks, so it must be running when a script uses a member, not when this runs.
void RegisterEngineServices(ScriptHost& host) {
    RegisterTime(host);
    RegisterApplication(host);
    RegisterScreen(host);
    RegisterStoredSettings(host);
    RegisterRandom(host);
    RegisterDebug(host);
}

}  // namespace tovrin::bindings
