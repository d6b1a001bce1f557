#pragma once
// A game host on temporary folders with the start scene's fixed objects built in code, for
// tests of the system's classes. Class-wide state starts afresh for every test.

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"

namespace tovrin::test {

class SystemFixture : public ::testing::Test {
  protected:
    SystemFixture() : host_(app::HostFolders{appData.Str(), persistentData.Str()}) {}

    zindle::Engine& engine() { return host_.Engine(); }
    zindle::Scene& scene() { return engine().GetScene(); }
    app::GameHost& host() { return host_; }

    /// The host scene object "GameManager" the managers are attached to.
    zindle::Handle<zindle::SceneObject> MakeHostObject() {
        return zindle::SceneObject::Create("GameManager");
    }

    zindle::LogCapture log;
    TempDir appData;
    TempDir persistentData;

  private:
    app::GameHost host_;
};

}  // namespace tovrin::test
