// The sound manager on a booted game (SDL's dummy audio device): the switches, the music
// source, the clip cache and the batch loads from the sound bundle.

#include "assets/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/system/StoredSettings.h"
#include "support/GameFixture.h"

namespace tovrin::test {
namespace {

// Reaches one sound manager from two sides: scripts use the Lua global named sound, and C++ uses
// the handle. Results of script calls can therefore be checked directly on the audio source and
// the cache.
class SoundManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        // Must come first, because the Lua state and the registered managers used below exist only
        // after booting.
        Boot();
        Lua("sound = Quellan.LuaHelper.GetSoundManager()");
        sound = AppFacade::Instance().GetManager<SoundManager>(ManagerName::Sound);
        ASSERT_TRUE(sound->Audio()) << "the host object's audio source";
    }
    // Counts the scene roots made for single effects, skipping those already destroyed, so a
    // finished effect does not count even if it is still listed.
    int OneShots() {
        int count = 0;
        for (const auto& root : engine().GetScene().Roots())
            if (root->GetName() == "One shot audio" && !root->IsDestroyed()) ++count;
        return count;
    }

    zindle::Handle<SoundManager> sound;
};

TEST_F(SoundManagerTest, SwitchesAreOnWhenStoredAsOneOrNeverStored) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    auto& settings = zindle::StoredSettings::Of(engine());
    // Only an absent value or exactly 1 means on. The value 2 is off, so the switch is not a plain
    // test for nonzero.
    for (const Case& c :
         {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        // The -1 is just a label in the failure trace for the case with nothing stored.
        SCOPED_TRACE(c.stored.value_or(-1));
        for (const char* key : {SoundManager::BackSoundKey, SoundManager::SoundEffectKey}) {
            if (c.stored) {
                settings.SetInt(key, *c.stored);
            } else {
                settings.DeleteKey(key);
            }
        }
        EXPECT_EQ(Lua("return sound:CanPlayBackSound()").AsBool(), c.on);
        EXPECT_EQ(Lua("return sound:CanPlaySoundEffect()").AsBool(), c.on);
    }
}

TEST_F(SoundManagerTest, TheSameMusicKeepsPlayingAnotherSwitchesAndFalseClears) {
    auto& music = *sound->Audio();
    Lua("sound:PlayBacksound('Sound/Music', true)");
    ASSERT_TRUE(music.clip());
    EXPECT_EQ(music.clip()->GetName(), "Music");
    EXPECT_TRUE(music.loop());
    EXPECT_TRUE(music.isPlaying());

    // Paused, then asked again for the same music: nothing restarts it.
    Lua("sound:PauseBacksound() sound:PlayBacksound('Sound/Music', true)");
    EXPECT_FALSE(music.isPlaying());
    Lua("sound:UnPauseBacksound()");
    EXPECT_TRUE(music.isPlaying());

    Lua("sound:PlayBacksound('Sound/Other', true)");
    EXPECT_EQ(music.clip()->GetName(), "Other");
    EXPECT_TRUE(music.isPlaying());

    // Passing false stops the source and drops the clip, even when the path names the music now
    // playing.
    Lua("sound:PlayBacksound('Sound/Other', false)");
    EXPECT_FALSE(music.clip());
    EXPECT_FALSE(music.isPlaying());
    // Without music, false still clears; a path the resources lack plays nothing.
    Lua("sound:PlayBacksound('Sound/Music', false) sound:PlayBacksound('Sound/Nothing', true)");
    EXPECT_FALSE(music.clip());
    // A path that cannot be loaded leaves no entry in the cache.
    EXPECT_FALSE(sound->Get("Sound/Nothing"));
}

TEST_F(SoundManagerTest, ABatchLoadCachesByNameKeepsEarlierClipsAndCallsOnceThenReleases) {
    auto earlier = sound->LoadAudioClip("Sound/Music");
    ASSERT_TRUE(earlier);
    // Caches the music clip under a name the batch also asks for, so an overwrite would be
    // noticed.
    sound->Add("beep", earlier);
    // A copy of the held function shares its reference, so it shows the release.
    auto completion =
        scripts().DoString("calls = 0 return function() calls = calls + 1 end").at(0).AsFunction();
    // Of the three names one is already cached, one is loaded and one does not exist. The missing
    // clip must not keep the completion function from being called.
    sound->AsyLoadAudioClip({"beep", "boop", "missing"}, completion);
    engine().RunFrames(20);
    EXPECT_EQ(Lua("return calls").AsInteger(), 1);
    EXPECT_FALSE(completion.IsPresent()) << "released after its call";
    EXPECT_EQ(sound->Get("beep"), earlier);
    ASSERT_TRUE(sound->Get("boop"));
    EXPECT_EQ(sound->Get("boop")->GetName(), "boop");
    EXPECT_FALSE(sound->Get("missing"));
}

TEST_F(SoundManagerTest, EffectsFollowTheSwitchButPlaySoundDoesNot) {
    // Fills the cache that PlaySound reads from. A nil completion function is accepted.
    Lua("sound:AsyLoadAudioClip({ 'beep' }, nil)");
    engine().RunFrames(20);
    // Turns effects off. Play respects this and makes no object, while PlaySound ignores it.
    zindle::StoredSettings::Of(engine()).SetInt(SoundManager::SoundEffectKey, 0);
    Lua("sound:Play(sound:LoadAudioClip('Sound/Music'), Vector3(0, 0, 0))");
    EXPECT_EQ(OneShots(), 0);
    // The cached clip makes one object and the unknown name makes none, so the count is 1.
    Lua("sound:PlaySound('beep') sound:PlaySound('not cached')");
    EXPECT_EQ(OneShots(), 1);
    // The one-shot object goes when its clip ends.
    engine().RunSeconds(0.3);
    EXPECT_EQ(OneShots(), 0);
    zindle::StoredSettings::Of(engine()).SetInt(SoundManager::SoundEffectKey, 1);
    // The same call that was silent before now makes an object, so the switch is read at each
    // call.
    Lua("sound:Play(sound:LoadAudioClip('Sound/Music'), Vector3(0, 0, 0))");
    EXPECT_EQ(OneShots(), 1);
}

}  // namespace
}  // namespace tovrin::test
