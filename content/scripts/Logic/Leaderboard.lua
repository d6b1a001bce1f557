-- The leaderboard panel: the best ten players and the player's own place, read from the
-- statistics server. A read that fails never answers, so the panel waits a few seconds at most
-- and then says that the leaderboard is offline; an answer that comes later still fills it.

local cjson = require "cjson.safe"

Leaderboard = {
    Top = 10,
    -- Unscaled seconds without an answer before the panel says it is offline.
    WaitSeconds = 3,
}

local LuaHelper = Quellan.LuaHelper
local Time = ZindleEngine.Time
local kRowHeight = 72
local kMine = Color(0.75, 0.35, 0.1, 1)
-- The open panel, nil once it is closing: a late answer or the time limit finds it gone.
local shown = nil

-- The reply's numbers arrive as floats; ranks show as whole numbers.
local function Shown(value)
    return tostring(math.tointeger(value) or value)
end

local function SetText(panel, path, text)
    Util.Child(panel, path):GetComponent("ZindleEngine.UI.Text").text = text
end

local function Player(entry, uid)
    if entry.uid == uid then return "You" end
    return "Player " .. string.sub(tostring(entry.uid), 1, 6)
end

local function Rows(panel, top, uid)
    local rows = Util.Child(panel, "Box/Rows")
    local template = Util.Child(panel, "Box/Rows/Row")
    for i, entry in ipairs(top) do
        if i > Leaderboard.Top then break end
        local row = ZindleEngine.Object.Instantiate(template, rows.transform, false)
        row.name = "Row" .. i
        row:SetActive(true)
        row.transform.anchoredPosition = Vector2(0, -(i - 1) * kRowHeight)
        SetText(row, "Rank", Shown(entry.rank))
        SetText(row, "Player", Player(entry, uid))
        SetText(row, "Score", Shown(entry.score))
        SetText(row, "Level", Shown(entry.level))
        if entry.uid == uid then
            for _, cell in ipairs({ "Rank", "Player", "Score", "Level" }) do
                Util.Child(row, cell):GetComponent("ZindleEngine.UI.Text").color = kMine
            end
        end
    end
end

-- Fills the panel from the server's reply; false when the reply is not a leaderboard.
local function Fill(panel, body)
    local reply = cjson.decode(body)
    if type(reply) ~= "table" or reply.code ~= "200" or type(reply.data) ~= "table" then
        return false
    end
    local top = type(reply.data.top) == "table" and reply.data.top or {}
    local me = type(reply.data.me) == "table" and reply.data.me or nil
    local uid = GameTools.GetUdid()
    Rows(panel, top, uid)
    if me then
        SetText(panel, "Box/Me", string.format("You: #%s with %s (level %s)", Shown(me.rank),
            Shown(me.score), Shown(me.level)))
    else
        SetText(panel, "Box/Me", "You have no score yet: play a run!")
    end
    SetText(panel, "Box/Status", #top == 0 and "No scores yet" or "")
    Util.Log(string.format("Leaderboard: online, %d players, me %s", math.min(#top, Leaderboard.Top),
        me and ("#" .. Shown(me.rank) .. " with " .. Shown(me.score)) or "unranked"))
    return true
end

local function Offline(panel, why)
    SetText(panel, "Box/Status", "Offline\nthe leaderboard cannot be reached")
    SetText(panel, "Box/Me", "")
    Util.Log("Leaderboard: offline (" .. why .. ")")
end

-- Asks for the board and waits for the answer or the time limit, whichever comes first.
local function Load(panel)
    local answered = false
    MyGameAnalyticsMgr.GetInstance():GetRank(Leaderboard.Top, function(body)
        if answered or shown ~= panel then return end
        answered = true
        if not Fill(panel, body) then Offline(panel, "the server's answer is not a leaderboard") end
    end)
    local started = Time.unscaledTime
    while not answered and Time.unscaledTime - started < Leaderboard.WaitSeconds do
        coroutine.step()
        if shown ~= panel then return end
    end
    if not answered then
        Offline(panel, string.format("no answer in %d s", Leaderboard.WaitSeconds))
    end
end

function Leaderboard.Close()
    shown = nil
    Screens.DropBack("LeaderboardPanel")
    Screens.Effect("close")
    LuaHelper.GetPanelManager():ClosePanel("Leaderboard")
end

-- The panel's script table: its behaviour calls LeaderboardPanel.OnDestroy as it goes.
LeaderboardPanel = {}
function LeaderboardPanel.OnDestroy()
    shown = nil
    Util.Log("Screens: LeaderboardPanel closed")
end

-- Opens over whatever shows (the menu or a run's result); closing it goes back there.
function Leaderboard.Open()
    if Screens.Find("LeaderboardPanel") ~= nil then return end
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Leaderboard", function(panel)
        shown = panel
        Screens.Behaviour(panel):AddClick(Util.Child(panel, "Box/BtnClose"), Leaderboard.Close)
        SetText(panel, "Box/Status", "Loading...")
        SetText(panel, "Box/Me", "")
        panels:ShowOpenEffect(panel, 1)
        Screens.PushBack("LeaderboardPanel", Leaderboard.Close)
        Util.Log("Screens: LeaderboardPanel open")
        coroutine.start(Load, panel)
    end)
end
