-- The result panel after a lost run: level, score, coins earned and the best score, with
-- "Play again", "Double coins" (a rewarded video), "Leaderboard", "Upgrades" and "Menu".

Result = {}

local Log = Quellan.Util.Log
local LogDebug = Quellan.Util.LogDebug
local LuaHelper = Quellan.LuaHelper

local open = false
-- The run's coins were doubled; a video for it is on its way.
local doubled, asked = false, false

local function Label(panel, path, text)
    Util.Child(panel, path):GetComponent("ZindleEngine.UI.Text").text = text
end

-- Escape on the menu's screens goes back the latest way; the result's is "Menu".
local function PushBack(name, fn)
    if Screens and Screens.PushBack then Screens.PushBack(name, fn) end
end

local function DropBack(name)
    if Screens and Screens.DropBack then Screens.DropBack(name) end
end

local function Click()
    local sound = LuaHelper.GetSoundManager()
    if sound ~= nil and sound:CanPlaySoundEffect() then sound:PlaySound("click") end
end

-- The reward of a watched video: the run's coins once more.
local function DoubleCoins(panel, result)
    Click()
    if doubled or asked then return end
    if result.coins <= 0 then
        Log("Result: no coins to double")
        return
    end
    Log("Result: showing a rewarded video to double " .. result.coins .. " coins")
    asked = true
    Services.ShowRewardedVideo(function(rewarded)
        asked = false
        if not rewarded then
            Log("Result: the video gave no reward")
            return
        end
        if doubled then return end
        doubled = true
        Money.Add(result.coins, 0, true)
        Log(string.format("Result: reward: %d more coins (%d in all)", result.coins, Money.Coins()))
        if open and not IsNull(panel) then
            Label(panel, "Box/TxtCoins", string.format("Coins earned %d x2", result.coins))
            local button = Util.Child(panel, "Box/Buttons/BtnDouble")
            button:GetComponent("ZindleEngine.UI.Image").color = Color(0.6, 0.6, 0.6, 1)
            Label(panel, "Box/Buttons/BtnDouble/Text", "Doubled")
        end
    end)
end

-- The panel's script table: the panel behaviour calls it as the panel goes.
ResultPanel = {}
function ResultPanel.OnDestroy() LogDebug("Result: the panel is closed") end

function Result.IsOpen() return open end

-- Opens the panel for `result` = { level, score, coins, best }.
function Result.Open(result)
    if open then Result.Close() end
    open, doubled, asked = true, false, false
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Result", function(panel)
        Label(panel, "Box/TxtLevel", "Level " .. result.level)
        Label(panel, "Box/TxtScore", "Score " .. result.score)
        Label(panel, "Box/TxtCoins", "Coins earned " .. result.coins)
        Label(panel, "Box/TxtBest", (result.score >= result.best and result.score > 0)
            and ("New best " .. result.best) or ("Best " .. result.best))
        local behaviour = panel:AddComponent("Quellan.LuaBehaviour")
        local buttons = "Box/Buttons/"
        behaviour:AddClick(Util.Child(panel, buttons .. "BtnAgain"), function()
            Click()
            Log("Result: play again")
            Stage.Start()
        end)
        behaviour:AddClick(Util.Child(panel, buttons .. "BtnDouble"), function()
            DoubleCoins(panel, result)
        end)
        behaviour:AddClick(Util.Child(panel, buttons .. "BtnBoard"), function()
            Click()
            if Leaderboard then
                Log("Result: opening the leaderboard")
                Leaderboard.Open()
            else
                Log("Result: no leaderboard screen in this game")
            end
        end)
        behaviour:AddClick(Util.Child(panel, buttons .. "BtnUpgrades"), function()
            Click()
            PushBack("UpgradesPanel", Upgrades.Close)
            Upgrades.Open(function() DropBack("UpgradesPanel") end)
        end)
        behaviour:AddClick(Util.Child(panel, buttons .. "BtnMenu"), function()
            Click()
            Log("Result: back to the menu")
            Stage.Quit()
        end)
        PushBack("ResultPanel", function()
            Log("Result: back to the menu")
            Stage.Quit()
        end)
        panels:ShowOpenEffect(panel, 1)
        Log(string.format("Result: level %d, score %d, %d coins earned, best %d", result.level,
            result.score, result.coins, result.best))
    end)
end

function Result.Close()
    if not open then return end
    open = false
    DropBack("ResultPanel")
    LuaHelper.GetPanelManager():ClosePanel("Result")
end
