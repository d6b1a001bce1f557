#pragma once
// The real boot of a small packed content tree: the start scene of the sample game, scripts and
// bundles a test writes, the UI event system and the audio system installed as the player does.
// Boot() runs frames until the scripts' Game.OnInitOK has run; Lua() runs code in the game's
// script runtime.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/system/Input.h"
#include "platform/ui/EventSystem.h"
#include "script/LuaManager.h"
#include "support/ContentFixture.h"
#include "support/TempDir.h"

namespace tovrin::test {

/// A mono 16-bit WAV file of `seconds` of a square wave at `level` (0 gives silence).
inline std::string SquareWav(double seconds, double level = 0.5, int rate = 8000) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string wav;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    const auto amplitude = static_cast<std::int16_t>(level * 32767);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::int16_t sample =
            (i / 20) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return wav;
}

class GameFixture : public ::testing::Test {
  protected:
    /// Panels "Shop" (bundle ui/shop: a button "Btn" at the centre, 200 x 100, and "Plain", a
    /// picture without a button, above it) and "Other"; the sound bundle with "beep" and
    /// "boop"; the music "Sound/Music" among the packaged resources.
    GameFixture() {
        content.Write("scripts/Main.lua", "Util = Quellan.Util\nfunction Main() end\n");
        // The loading screen goes, so that it covers no panel.
        content.Write("scripts/Logic/Game.lua",
                      "Game = { OnInitOK = function()\n"
                      "  ZindleEngine.SceneObject.Find('GameManager')\n"
                      "    :GetComponent('Quellan.GameManager'):GetLoading():CloseLoading()\n"
                      "  booted = true\n"
                      "end }\n");
        content.Write("bundles/UI/Shop/ShopPanel.prefab.json", PanelTemplate("ShopPanel"));
        content.Write("bundles/UI/Other/OtherPanel.prefab.json", PanelTemplate("OtherPanel"));
        content.Write("bundles/sound_asset/beep.wav", SquareWav(0.2));
        content.Write("bundles/sound_asset/boop.wav", SquareWav(0.3));
        content.Write("resources/Sound/Music.wav", SquareWav(1.0));
        content.Write("resources/Sound/Other.wav", SquareWav(1.0));
    }

    static std::string PanelTemplate(const std::string& name) {
        return R"({"objects": [{"name": ")" + name + R"(",
            "rectTransform": {"sizeDelta": [1080, 1920]},
            "components": [{"type": "ZindleEngine.UI.Canvas"}],
            "children": [
              {"name": "Btn", "rectTransform": {"sizeDelta": [200, 100]},
               "components": [{"type": "ZindleEngine.UI.Image"}, {"type": "ZindleEngine.UI.Button"}]},
              {"name": "Plain", "rectTransform": {"sizeDelta": [200, 100], "anchoredPosition": [0, 300]},
               "components": [{"type": "ZindleEngine.UI.Image"}]}
            ]}]})";
    }

    /// Packs the content, starts the game and runs frames until the scripts are booted.
    void Boot() {
        content.Pack();
        host = std::make_unique<app::GameHost>(
            app::HostFolders{content.AppData().Str(), persistentData.Str()});
        zindle::ui::EventSystem::Install(engine());
        zindle::AudioSystem::Install(engine(), true);
        host->LoadStartScene();
        ASSERT_TRUE(engine().RunUntil([&] { return ScriptsBooted(); }, 600)) << Log();
    }

    zindle::Engine& engine() { return host->Engine(); }
    zindle::lua::ScriptHost& scripts() {
        return *AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua)->Host();
    }
    /// The first value the code returns; nil when none.
    zindle::lua::ScriptValue Lua(const std::string& code) {
        auto results = scripts().DoString(code, "Test");
        return results.empty() ? zindle::lua::ScriptValue() : results[0];
    }
    bool ScriptsBooted() {
        auto scriptsManager = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return scriptsManager && scriptsManager->Host() &&
               scripts().GetGlobal("booted").GetKind() == zindle::lua::ScriptValue::Kind::Boolean;
    }
    std::string Log() const {
        std::string text;
        for (const auto& line : log.Texts()) text += line + "\n";
        return text;
    }

    /// A press and release at a screen point (y up) in two frames.
    void Tap(glm::vec2 point) {
        zindle::Input::Current().BeginTouch(point);
        engine().Step();
        zindle::Input::Current().EndTouch();
        engine().Step();
    }

    zindle::LogCapture log;
    ContentFixture content;
    TempDir persistentData;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace tovrin::test
