-- The settings panel: the music and sound-effect switches, which the sound manager reads from the
-- stored settings and which are stored at once, and the way to the engine's widgets page.

Settings = {
    MusicKey = "Tovrin_BackSound",
    EffectsKey = "Tovrin_SoundEffect",
}

local LuaHelper = Quellan.LuaHelper
local StoredSettings = ZindleEngine.StoredSettings

local function Caption(panel, path, on)
    Util.Child(panel, path .. "/Text"):GetComponent("ZindleEngine.UI.Text").text = on and "On" or "Off"
    local colour = on and Color(0.25, 0.7, 0.35, 1) or Color(0.45, 0.45, 0.5, 1)
    Util.Child(panel, path):GetComponent("ZindleEngine.UI.Image").color = colour
end

local function Show(panel)
    local sound = LuaHelper.GetSoundManager()
    Caption(panel, "Box/BtnMusic", sound:CanPlayBackSound())
    Caption(panel, "Box/BtnEffects", sound:CanPlaySoundEffect())
end

local function Store(key, on)
    StoredSettings.SetInt(key, on and 1 or 0)
    StoredSettings.Save()
end

local function ToggleMusic(panel)
    local sound = LuaHelper.GetSoundManager()
    local on = not sound:CanPlayBackSound()
    Store(Settings.MusicKey, on)
    sound:PlayBacksound(Screens.Music, on)
    Screens.Effect("click")
    Util.Log("Settings: music " .. (on and "on" or "off"))
    Show(panel)
end

local function ToggleEffects(panel)
    local sound = LuaHelper.GetSoundManager()
    local on = not sound:CanPlaySoundEffect()
    Store(Settings.EffectsKey, on)
    Screens.Effect("click")
    Util.Log("Settings: effects " .. (on and "on" or "off"))
    Show(panel)
end

function Settings.Close()
    Screens.DropBack("SettingsPanel")
    Screens.Effect("close")
    LuaHelper.GetPanelManager():ClosePanel("Settings")
end

-- The panel's script table: its behaviour calls SettingsPanel.OnDestroy as it goes.
SettingsPanel = {}
function SettingsPanel.OnDestroy()
    Util.Log("Screens: SettingsPanel closed")
end

function Settings.Open()
    if Screens.Find("SettingsPanel") ~= nil then return end
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Settings", function(panel)
        local behaviour = Screens.Behaviour(panel)
        behaviour:AddClick(Util.Child(panel, "Box/BtnMusic"), function() ToggleMusic(panel) end)
        behaviour:AddClick(Util.Child(panel, "Box/BtnEffects"), function() ToggleEffects(panel) end)
        behaviour:AddClick(Util.Child(panel, "Box/BtnWidgets"), function()
            Settings.Close()
            LuaHelper.GetPanelManager():ClosePanel("Main")
            Widgets.OpenCardPanel()
        end)
        behaviour:AddClick(Util.Child(panel, "Box/BtnClose"), Settings.Close)
        Show(panel)
        panels:ShowOpenEffect(panel, 1)
        Screens.PushBack("SettingsPanel", Settings.Close)
        local sound = LuaHelper.GetSoundManager()
        Util.Log(string.format("Screens: SettingsPanel open; music %s, effects %s",
            sound:CanPlayBackSound() and "on" or "off", sound:CanPlaySoundEffect() and "on" or "off"))
    end)
end
