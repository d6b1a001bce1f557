-- The sample screens: the main panel opens at start with the music; its button opens the info
-- panel, whose button closes it again. Every click plays an effect when effects are on.

Screens = {}

local LuaHelper = Quellan.LuaHelper
local effects = { "click", "open", "close" }
local music = "Sound/BackMusic"

local function Effect(key)
    local sound = LuaHelper.GetSoundManager()
    if sound:CanPlaySoundEffect() then
        sound:PlaySound(key)
        Util.Log("Screens: effect " .. key)
    end
end

local function Behaviour(panel)
    return panel:AddComponent("Quellan.LuaBehaviour")
end

-- The info panel's script table: the panel behaviour calls InfoPanel.OnDestroy as it goes.
InfoPanel = {}

function InfoPanel.OnDestroy()
    Util.Log("Screens: InfoPanel closed")
    -- The panel leaves the UI camera at the end of this frame: look on the next one.
    local panels = LuaHelper.GetPanelManager()
    panels:StartTimedCall(0, function()
        Util.Log("Screens: back on the main screen: " .. tostring(panels:IsBeMainPanel()))
    end)
end

local function CloseInfo()
    Effect("close")
    Util.Log("Screens: closing InfoPanel")
    LuaHelper.GetPanelManager():ClosePanel("Info")
end

local function OpenInfo()
    Effect("click")
    Util.Log("Screens: opening InfoPanel")
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Info", function(panel)
        Behaviour(panel):AddClick(Util.Child(panel, "Box/BtnClose"), CloseInfo)
        panels:ShowOpenEffect(panel, 1)
        Effect("open")
        Util.Log("Screens: InfoPanel open")
    end)
end

-- The stage plays under the main panel from the start; "Play" takes the panel away.
local function Play()
    Effect("click")
    Util.Log("Screens: closing MainPanel to play")
    LuaHelper.GetPanelManager():ClosePanel("Main")
end

-- The first screen moves a little: a fish swims a wavy loop through the sea band (a path tween
-- that turns it along the way), and the title breathes (a sequence that loops).
local function Animate(panel)
    local Tween, Ease, Path = ZindleTween.Tween, ZindleTween.Ease, ZindleTween.PathType
    local fish = Util.Child(panel, "Sea/Swimmer").transform
    -- Below the buttons, which reach down to the upper half of the band.
    local across = { Vector3(-320, -120, 0), Vector3(0, -280, 0), Vector3(320, -110, 0),
        Vector3(640, -200, 0) }
    local back = { Vector3(320, -290, 0), Vector3(0, -130, 0), Vector3(-320, -280, 0),
        Vector3(-640, -200, 0) }
    Tween.Sequence()
        :Append(Tween.PathLocal(fish, across, 6, Path.CatmullRom, true):SetEase(Ease.InOutSine))
        :AppendInterval(0.4)
        :Append(Tween.PathLocal(fish, back, 6, Path.CatmullRom, true):SetEase(Ease.InOutSine))
        :AppendInterval(0.4)
        :SetLoops(-1)
    local title = Util.Child(panel, "Title").transform
    Tween.Sequence()
        :Append(Tween.Scale(title, Vector3(1.06, 1.06, 1), 0.8):SetEase(Ease.InOutSine))
        :Append(Tween.Scale(title, Vector3(1, 1, 1), 0.8):SetEase(Ease.InOutSine))
        :SetLoops(-1)
end

function Screens.Open()
    local sound = LuaHelper.GetSoundManager()
    sound:AsyLoadAudioClip(effects, function()
        Util.Log("Screens: effects loaded")
    end)
    sound:PlayBacksound(music, sound:CanPlayBackSound())
    if sound:CanPlayBackSound() then Util.Log("Screens: music " .. music) end
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Main", function(panel)
        local behaviour = Behaviour(panel)
        behaviour:AddClick(Util.Child(panel, "BtnInfo"), OpenInfo)
        behaviour:AddClick(Util.Child(panel, "BtnPlay"), Play)
        Widgets.OnMainPanel(panel)
        panels:ShowOpenEffect(panel, 1)
        Animate(panel)
        Util.Log("Screens: MainPanel open; only the main screen shows: " ..
            tostring(panels:IsBeMainPanel()))
    end)
end

-- Opens the screens once the boot has handed over to the game.
local onInitOK = Game.OnInitOK
function Game.OnInitOK()
    onInitOK()
    Screens.Open()
end
