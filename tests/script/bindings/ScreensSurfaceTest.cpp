// Every member of the screen and sound classes that scripts are promised can be reached.

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace tovrin::test {
namespace {

// Boots the game and checks from Lua that the promised members of the UI, panel and sound classes
// exist. The script builds two tables with the same keys, one of live objects and one of member
// names, and collects each failed lookup in `missing`. C++ then reads that list in a second call,
// so one run reports all the gaps together. A new class needs an entry in both tables.
class ScreensSurfaceTest : public GameFixture {};

TEST_F(ScreensSurfaceTest, EveryPromisedMemberIsReachable) {
    // Booting comes first because the script looks up the GameManager object and asks for the
    // panel and sound managers, none of which this test creates.
    Boot();
    // Methods must be of type function, so a plain value under the same name counts as missing.
    // Properties are assigned before they are read, because an unset callback could be nil for a
    // good reason. If AddComponent returned nil, indexing that entry would raise a Lua error
    // instead of adding a name to the list.
    Lua(R"(
        local go = ZindleEngine.SceneObject.Find('GameManager')
        local holder = go
        objects = {
            GameEventHandles = holder:AddComponent('GameEventHandles'),
            LuaUIEvent = holder:AddComponent('LuaUIEvent'),
            LuaMonoComponent = holder:AddComponent('LuaMonoComponent'),
            LuaBehaviour = holder:AddComponent('Quellan.LuaBehaviour'),
            PanelManager = Quellan.LuaHelper.GetPanelManager(),
            SoundManager = Quellan.LuaHelper.GetSoundManager(),
        }
        members = {
            GameEventHandles = { 'AddPointerClick', 'AddPointerDown', 'AddPointerUp',
                'AddPointerEnter', 'AddPointerExit', 'AddOnSelect', 'AddDeselect', 'AddBeginDrag',
                'AddDrag', 'AddEndDrag', 'RemoveEvent', 'OnPointerClick', 'OnPointerDown',
                'OnPointerUp', 'OnPointerEnter', 'OnPointerExit', 'OnBeginDrag', 'OnDrag',
                'OnEndDrag', 'OnSelect', 'OnDeselect' },
            LuaUIEvent = { 'AddClick', 'RemoveClick' },
            LuaMonoComponent = { 'SetLuaCallback' },
            LuaBehaviour = { 'AddClick', 'RemoveClick', 'ClearClick', 'SetUseAssetBundleName' },
            PanelManager = { 'CreatePanel', 'AddLuaBehaviour', 'ClosePanel', 'SetShowGUI',
                'ResizeImage', 'IsBeMainPanel', 'ShowOpenEffect', 'GetRandomByWidgets',
                'GetRandomByNum', 'StartTimedCall', 'StopTimedCall', 'StopAllTimedCalls' },
            SoundManager = { 'PlaySound', 'LoadAudioClip', 'AsyLoadAudioClip', 'CanPlayBackSound',
                'PlayBacksound', 'PauseBacksound', 'UnPauseBacksound', 'CanPlaySoundEffect',
                'Play' },
        }
        missing = {}
        for class, names in pairs(members) do
            for _, name in ipairs(names) do
                if type(objects[class][name]) ~= 'function' then
                    missing[#missing + 1] = class .. '.' .. name
                end
            end
        end
        -- Properties: read, then written back.
        local handles = objects.GameEventHandles
        handles.IsPressDown = true
        local fn = function() end
        for _, name in ipairs({ 'onPointerClick', 'onPointerDown', 'onPointerUp', 'onPointerEnter',
                'onPointerExit', 'onSelect', 'onDeselect', 'onBeginDrag', 'onDrag', 'onEndDrag' }) do
            handles[name] = fn
            if handles[name] == nil then missing[#missing + 1] = 'GameEventHandles.' .. name end
        end
        if not handles.IsPressDown then missing[#missing + 1] = 'GameEventHandles.IsPressDown' end
        objects.LuaUIEvent.onClickFuc = fn
        if objects.LuaUIEvent.onClickFuc == nil then missing[#missing + 1] = 'LuaUIEvent.onClickFuc' end
    )");
    // `missing` was left global so that this separate call can see it. An empty table joins to an
    // empty string; otherwise the failure shows entries such as "SoundManager.Play".
    EXPECT_EQ(Lua("return table.concat(missing, ', ')").AsString(), "");
}

}  // namespace
}  // namespace tovrin::test
