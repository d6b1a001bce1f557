-- Pausing a run: the pause button at the top right of the stage and Escape stop the stage and
-- the music and open the pause panel, whose "Resume" (or Escape again) goes on and whose "Menu"
-- ends the run and goes back to the menu. The button and the key work only while the stage is
-- the only screen: over a result or upgrades panel there is nothing to pause.

Pause = {}

local LuaHelper = Quellan.LuaHelper
local paused = false
-- The open heads-up panel, nil once it is closing.
local hud = nil

-- Pauses or resumes the run; answers whether the stage's pause switch now says so.
local function PauseStage(on)
    Stage.Pause(on)
    local main = MainControl.Instance()
    return main ~= nil and main.IsSuspendGame == on
end

-- Whether a panel other than the HUD shows: the UI camera's first two children are fixed roots,
-- the panels follow them.
local function OtherPanelShows()
    local gui = Quellan.DefultObjectManager.getInstance().GuiCameraObject.transform
    for i = 2, gui.childCount - 1 do
        local child = gui:GetChild(i)
        if child.sceneObject.activeSelf and child.name ~= "HudPanel" then return true end
    end
    return false
end

local function SetPauseButton(panel, shown)
    local button = Util.Child(panel, "BtnPause")
    if button.activeSelf ~= shown then button:SetActive(shown) end
end

function Pause.Resume()
    if not paused then return end
    paused = false
    Screens.DropBack("PausePanel")
    LuaHelper.GetPanelManager():ClosePanel("Pause")
    local going = PauseStage(false)
    LuaHelper.GetSoundManager():UnPauseBacksound()
    Screens.Effect("close")
    Util.Log("Screens: resumed; the stage goes on: " .. tostring(going))
end

-- The stage's quit tells Stage.OnQuit, which opens the menu.
function Pause.ToMenu()
    Pause.Resume()
    Util.Log("Screens: leaving the run for the menu")
    Stage.Quit()
end

function Pause.Open()
    if paused or OtherPanelShows() then return end
    paused = true
    local still = PauseStage(true)
    -- The music holds its place while the run is paused.
    LuaHelper.GetSoundManager():PauseBacksound()
    Screens.Effect("click")
    Util.Log("Screens: paused; the stage stands still: " .. tostring(still))
    LuaHelper.GetPanelManager():CreatePanel("Pause", function(panel)
        local behaviour = Screens.Behaviour(panel)
        behaviour:AddClick(Util.Child(panel, "Box/BtnResume"), Pause.Resume)
        behaviour:AddClick(Util.Child(panel, "Box/BtnMenu"), Pause.ToMenu)
        -- No pop-in: a paused stage may have stopped the clock that tweens run on.
        Screens.PushBack("PausePanel", Pause.Resume)
        Util.Log("Screens: PausePanel open")
    end)
end

-- Hides the pause button while another panel covers the stage.
local function WatchCover(mine)
    while hud == mine do
        SetPauseButton(mine, paused or not OtherPanelShows())
        coroutine.step()
    end
end

function Pause.ShowHud()
    if Screens.Find("HudPanel") ~= nil then return end
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Hud", function(panel)
        hud = panel
        Screens.Behaviour(panel):AddClick(Util.Child(panel, "BtnPause"), Pause.Open)
        Screens.PushBack("HudPanel", function()
            if not OtherPanelShows() then Pause.Open() end
        end)
        coroutine.start(WatchCover, panel)
        Util.Log("Screens: HudPanel open")
    end)
end

function Pause.HideHud()
    hud = nil
    Screens.DropBack("HudPanel")
    LuaHelper.GetPanelManager():ClosePanel("Hud")
end

-- The panels' script tables: their behaviours call these as the panels go.
PausePanel = {}
function PausePanel.OnDestroy()
    Util.Log("Screens: PausePanel closed")
end

HudPanel = {}
function HudPanel.OnDestroy()
    hud = nil
    Util.Log("Screens: HudPanel closed")
end
