#pragma once
// A bare script host with every binding registered and the base script started, beside a game
// host on temporary folders; the waits run on a behaviour of the host scene object.

#include <string>

#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Behaviour.h"
#include "script/bindings/ScriptBindings.h"
#include "support/SystemFixture.h"

namespace tovrin::test {

class BindingFixture : public SystemFixture {
  protected:
    BindingFixture() {
        hostObject = MakeHostObject();
        waits = hostObject->AddComponent<zindle::Behaviour>();
        scripts.SetFileReader(
            zindle::lua::ScriptHost::FolderReader(TOVRIN_SOURCE_DIR "/content/scripts"));
        RegisterScriptBindings(scripts, *waits);
        scripts.Start();
    }

    /// The first value the code returns; nil when it returns none.
    zindle::lua::ScriptValue Eval(const std::string& code) {
        auto results = scripts.DoString(code, "Test");
        return results.empty() ? zindle::lua::ScriptValue() : results[0];
    }

    /// The message of the error the code raises; "no error" when it runs through.
    std::string ErrorOf(const std::string& code) {
        try {
            scripts.DoString(code, "Test");
        } catch (const zindle::lua::ScriptError& error) {
            return error.what();
        }
        return "no error";
    }

    zindle::Handle<zindle::SceneObject> hostObject;
    zindle::Handle<zindle::Behaviour> waits;
    zindle::lua::ScriptHost scripts;
};

}  // namespace tovrin::test
