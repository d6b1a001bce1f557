-- The race: the main panel's "Race" button opens a world-space scene of four ships on four
-- lanes, the player's and three that sail at set speeds. Each tap speeds the player's ship up;
-- the ships collect the fish in their lanes. The race ends when every ship is over the line or
-- the time is up, shows the player's place and goes back to the main panel.

Race = {
    -- Game time a headless run leaves for the race, counted from the end of the loading
    -- screen: opened by about 2.5 s, at most RaceSeconds long, then a moment to read the result.
    HeadlessSeconds = 17,
    RaceSeconds = 13,
    -- Distance from the start to the finish line, world units (a unit is 120 design pixels).
    Length = 7.5,
    -- When the log reports how far the player has come, seconds after the start.
    ReportAt = 6,
}

local kShips = { "Player", "Npc1", "Npc2", "Npc3" }
local kNpcSpeeds = { Npc1 = 0.6, Npc2 = 0.65, Npc3 = 0.7 }

local Log = Quellan.Util.Log
local Time = ZindleEngine.Time
local LuaHelper = Quellan.LuaHelper

local root = nil

local function Name(ship)
    return ship == "Player" and "the player" or ("NPC " .. ship:sub(4))
end

local function Place(n)
    local suffix = ({ "st", "nd", "rd" })[n] or "th"
    return n .. suffix
end

local function Close()
    if root == nil then return end
    Screens.DropBack("Race")
    ZindleEngine.Object.Destroy(root)
    root = nil
    Widgets.ShowStage(true)
    Log("race: closed")
    Screens.Open()
end

-- "Back" or Escape leaves the race at any time; the race's routine ends at its next step.
function Race.Leave()
    if root == nil then return end
    Log("race: left before the end")
    Close()
end

-- The player's tap hint (its TapSkeleton, shown from the first tap) is a hand tapping the ship
-- over and over, as its template starts it; the log tells once that it has tapped.
local function WatchTapHint(ship)
    local hint = ship.TapSkeleton:GetComponent("ZindleEngine.SkeletonAnimation")
    local tapping = hint.AnimationState:GetCurrent(0)
    if tapping == nil then
        Quellan.Util.LogError("race: the tap hint plays no animation")
        return
    end
    local tapped = false
    tapping.Complete = function()
        if tapped then return end
        tapped = true
        Log("race: tap hint completed a tap")
    end
end

-- Runs one race on the opened scene, frame by frame.
local function Run()
    local track = root.transform:Find("Track")
    local hud = root.transform:Find("Hud")
    local status = hud:Find("Status"):GetComponent("ZindleEngine.UI.Text")
    local ships = {}
    for _, name in ipairs(kShips) do
        local t = track:Find(name)
        local ship = t:GetComponent("RankShip")
        ship:initdata()
        if kNpcSpeeds[name] then ship:SetSpeed(kNpcSpeeds[name]) end
        ships[name] = { ship = ship, transform = t, start = t.position.y, fish = 0 }
    end
    local player = ships.Player
    WatchTapHint(player.ship)
    for _, name in ipairs(kShips) do ships[name].ship:SetStates(true) end
    local started = Time.time
    Log(string.format("race: the ships are off: the player at %.2f units/s, NPCs at %.2f, %.2f, %.2f",
        player.ship:GetSpeed(), kNpcSpeeds.Npc1, kNpcSpeeds.Npc2, kNpcSpeeds.Npc3))

    local speed, finished, reported = player.ship:GetSpeed(), {}, false
    while true do
        coroutine.step()
        if root == nil then return end
        local now = Time.time - started
        for _, name in ipairs(kShips) do
            local s = ships[name]
            local got = s.ship:GetFishNum()
            if got > s.fish then
                s.fish = got
                Log(string.format("race: %s collected a fish (%d)", Name(name), got))
            end
            s.sailed = s.transform.position.y - s.start
            if s.sailed >= Race.Length and not s.place then
                s.ship:SetStates(false)
                finished[#finished + 1] = name
                s.place = #finished
                Log(string.format("race: %s finished %s in %.2f s", Name(name), Place(s.place), now))
            end
        end
        if player.ship:GetSpeed() ~= speed then
            speed = player.ship:GetSpeed()
            Log(string.format("race: tap, the player's speed is %.2f units/s", speed))
        end
        status.text = string.format("You (orange): %.2f units/s, %d fish", speed, player.fish)
        if not reported and now >= Race.ReportAt then
            reported = true
            Log(string.format("race: at %.1f s the player has sailed %.2f units at %.2f units/s with %d fish",
                Race.ReportAt, player.sailed, speed, player.fish))
        end
        if #finished == #kShips then break end
        if now >= Race.RaceSeconds then
            Log(string.format("race: time is up at %.1f s", now))
            break
        end
    end

    -- Ships still at sea rank behind the finishers by how far they came.
    local rest = {}
    for _, name in ipairs(kShips) do
        local s = ships[name]
        s.ship:SetStates(false)
        if not s.place then rest[#rest + 1] = name end
    end
    table.sort(rest, function(a, b) return ships[a].sailed > ships[b].sailed end)
    for _, name in ipairs(rest) do finished[#finished + 1] = name end
    local parts = {}
    for place, name in ipairs(finished) do
        local s = ships[name]
        parts[#parts + 1] = string.format("%s %s (%.2f units, %d fish)", Place(place), Name(name),
            math.min(s.sailed, Race.Length), s.fish)
        if name == "Player" then player.place = place end
    end
    Log("race: result: " .. table.concat(parts, ", "))
    -- The result takes the hint's place in the band.
    hud:Find("Tips").sceneObject:SetActive(false)
    local result = hud:Find("Result")
    result:GetComponent("ZindleEngine.UI.Text").text = "You are " .. Place(player.place) .. "!"
    result.sceneObject:SetActive(true)
    coroutine.wait(1.5)
    Close()
end

function Race.Open()
    if root ~= nil then return end
    Log("race: opening")
    Screens.Leave("for the race")
    LuaHelper.GetResManager():LoadTemplate("race", "Race", function(objs)
        if objs[1] == nil then
            Quellan.Util.LogError("race: the race template is missing")
            Screens.Open()
            return
        end
        -- The stage's canvas is an overlay and would draw over the race.
        Widgets.ShowStage(false)
        root = ZindleEngine.Object.Instantiate(objs[1])
        Util.Child(root, "Hud/BtnBack"):GetComponent("ZindleEngine.UI.Button").onClick:AddListener(Race.Leave)
        Screens.PushBack("Race", Race.Leave)
        Log("Screens: Race open")
        coroutine.start(Run)
    end)
end
