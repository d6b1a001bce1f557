-- The game's menu and what every screen shares: the main panel opens at start with the music and
-- shows the money; its buttons start a run, open the upgrades, the race, the cannons, the
-- leaderboard, the settings and the info panel. Escape (a phone's back button) goes back from
-- whichever screen registered a way back last. Every click plays an effect when effects are on.
-- Each screen logs one line as it opens ("Screens: <name> open"), which a run's summary reads.

Screens = {}

local LuaHelper = Quellan.LuaHelper
local Input, KeyCode = ZindleEngine.Input, ZindleEngine.KeyCode
local effects = { "click", "open", "close" }
Screens.Music = "Sound/BackMusic"

-- The ways back, latest last: each screen that can be left with Escape pushes one as it opens
-- and drops it as it closes.
local backs = {}
-- A main panel is on its way: a second Open before it arrives makes no second one.
local menuLoading = false

function Screens.Effect(key)
    local sound = LuaHelper.GetSoundManager()
    if sound:CanPlaySoundEffect() then
        sound:PlaySound(key)
        Util.Log("Screens: effect " .. key)
    end
end
local Effect = Screens.Effect

function Screens.Behaviour(panel)
    return panel:AddComponent("Quellan.LuaBehaviour")
end
local Behaviour = Screens.Behaviour

function Screens.PushBack(name, fn)
    backs[#backs + 1] = { name = name, fn = fn }
end

function Screens.DropBack(name)
    for i = #backs, 1, -1 do
        if backs[i].name == name then
            table.remove(backs, i)
            return
        end
    end
end

-- Escape runs the latest way back, once per press.
local function WatchBackKey()
    while true do
        if Input.GetKeyDown(KeyCode.Escape) and #backs > 0 then
            local back = backs[#backs]
            Util.Log("Screens: back from " .. back.name)
            back.fn()
        end
        coroutine.step()
    end
end

-- A panel of the UI camera, open and shown, or nil.
function Screens.Find(panelName)
    local gui = Quellan.DefultObjectManager.getInstance().GuiCameraObject
    if gui == nil then return nil end
    local found = gui.transform:Find(panelName)
    return found and found.sceneObject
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
    Screens.DropBack("InfoPanel")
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
        Screens.PushBack("InfoPanel", CloseInfo)
        Effect("open")
        Util.Log("Screens: InfoPanel open")
    end)
end

-- The menu leaves for another screen: the main panel goes, the music stays.
function Screens.Leave(to)
    Effect("click")
    Util.Log("Screens: closing MainPanel " .. to)
    LuaHelper.GetPanelManager():ClosePanel("Main")
end

local function Play()
    Screens.Leave("to play")
    Stage.Start()
    Pause.ShowHud()
end

local function OpenUpgrades()
    Screens.Leave("for the upgrades")
    Screens.PushBack("UpgradesPanel", Upgrades.Close)
    Upgrades.Open(function()
        Screens.DropBack("UpgradesPanel")
        Screens.Open()
    end)
end

local function ShowMoney(panel)
    local coins, stars = Money.Coins(), Money.Stars()
    Util.Child(panel, "Money/Coins"):GetComponent("ZindleEngine.UI.Text").text = tostring(coins)
    Util.Child(panel, "Money/Stars"):GetComponent("ZindleEngine.UI.Text").text = tostring(stars)
    Util.Log(string.format("Screens: money %d coins, %d stars", coins, stars))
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

local function HookButtons(panel)
    local behaviour = Behaviour(panel)
    behaviour:AddClick(Util.Child(panel, "BtnInfo"), OpenInfo)
    behaviour:AddClick(Util.Child(panel, "BtnPlay"), Play)
    behaviour:AddClick(Util.Child(panel, "BtnUpgrades"), OpenUpgrades)
    behaviour:AddClick(Util.Child(panel, "BtnRace"), Race.Open)
    behaviour:AddClick(Util.Child(panel, "BtnCards"), function()
        Screens.Leave("for the cannons")
        Cards.Open()
    end)
    behaviour:AddClick(Util.Child(panel, "BtnLeaderboard"), function()
        Effect("click")
        Leaderboard.Open()
    end)
    behaviour:AddClick(Util.Child(panel, "BtnSettings"), function()
        Effect("click")
        Settings.Open()
    end)
end

-- The menu with the menu music. Opening it while it shows changes nothing.
function Screens.Open()
    Pause.HideHud()
    local sound = LuaHelper.GetSoundManager()
    sound:PlayBacksound(Screens.Music, sound:CanPlayBackSound())
    if sound:CanPlayBackSound() then Util.Log("Screens: music " .. Screens.Music) end
    if menuLoading or Screens.Find("MainPanel") ~= nil then return end
    menuLoading = true
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Main", function(panel)
        menuLoading = false
        HookButtons(panel)
        Widgets.OnMainPanel(panel)
        ShowMoney(panel)
        panels:ShowOpenEffect(panel, 1)
        Animate(panel)
        Util.Log("Screens: MainPanel open; only the main screen shows: " ..
            tostring(panels:IsBeMainPanel()))
    end)
end

-- A run that ends for the menu (the pause panel's or the result's "Menu") comes back here.
Stage.OnQuit = function() Screens.Open() end

-- The main panel's script table, which its behaviour tells of its end.
MainPanel = MainPanel or {}
function MainPanel.OnDestroy()
    Util.Log("Screens: MainPanel closed")
end

-- Opens the screens once the boot has handed over to the game.
local onInitOK = Game.OnInitOK
function Game.OnInitOK()
    Cards.LoadLook()
    onInitOK()
    LuaHelper.GetSoundManager():AsyLoadAudioClip(effects, function()
        Util.Log("Screens: effects loaded")
    end)
    coroutine.start(WatchBackKey)
    Screens.Open()
end

require "Logic/Settings"
require "Logic/Leaderboard"
require "Logic/Pause"
require "Logic/Cards"
