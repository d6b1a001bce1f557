-- Targets on the sample stage: numbered blocks from the spawn clock, fish sent across now and
-- then, and a log of kills, escapes, overflows and coins reaching the counter. Starts by itself
-- once a stage is live.

Targets = {
    -- Long enough for a fish that nobody catches to escape.
    HeadlessSeconds = 20,
}

-- The player's cannon hits harder than any block is strong, so each of its hits is a kill and a
-- kill that leaves the block below zero was the player's.
local kPlayerAttack = 700
-- Six columns, wider apart than a block (150), and the depth a block sinks before the next one
-- may start in its column.
local kColumns, kColumnWidth, kTopY, kClearance = 6, 170, 760, 170

local Log = Quellan.Util.Log
local LogDebug = Quellan.Util.LogDebug
local Time = ZindleEngine.Time
local Destroy = ZindleEngine.Object.Destroy
local Instantiate = ZindleEngine.Object.Instantiate

local templates = {}
local blocks, fish = 0, 0
-- The last block started in each column.
local columns = {}

-- A headless run plays the same stage every time.
if Application.isBatchMode then math.randomseed(11) end

-- Loads the stage bundle's templates `names` into `into` (by name), then calls `done`; `who`
-- names the caller in the log line of a missing template.
function Targets.LoadTemplates(names, into, done, who)
    local res = Quellan.LuaHelper.GetResManager()
    local left = #names
    for _, name in ipairs(names) do
        res:LoadTemplate("stage", name, function(objs)
            into[name] = objs[1]
            if objs[1] == nil then Quellan.Util.LogError(who .. ": the template " .. name .. " is missing") end
            left = left - 1
            if left == 0 then done() end
        end)
    end
end

-- Calls `handler` the first time `block` reports its overflow: the report repeats every step
-- until the block is gone.
function Targets.OnFirstOverflow(block, handler)
    local reported = false
    block:SetOverflowLuaCall(function()
        if reported then return end
        reported = true
        handler()
    end)
end

local function Load(names, done)
    Targets.LoadTemplates(names, templates, done, "Targets")
end

-- A column whose last block is gone or has sunk out of the way, or nil when all are taken.
local function FreeColumn()
    local free = {}
    for c = 1, kColumns do
        local last = columns[c]
        if last == nil or IsNull(last) or last.transform.localPosition.y < kTopY - kClearance then
            free[#free + 1] = c
        end
    end
    if #free == 0 then return nil end
    return free[math.random(1, #free)]
end

-- A block with 100 … 600 hit points in a free column at the top of the stage.
local function SpawnBlock(container)
    local column = FreeColumn()
    if column == nil then return end
    local object = Instantiate(templates.Block, container)
    columns[column] = object
    object.transform.localPosition = Vector3((column - (kColumns + 1) / 2) * kColumnWidth, kTopY, 0)
    local block = object:GetComponent("Enemy")
    blocks = blocks + 1
    local id = blocks
    LogDebug(string.format("Targets: block %d starts in column %d", id, column))
    block:SetBlood(math.random(1, 6) * 100)
    block:SetBeAttackedLuaCall(function(left, initial, kind)
        local by = tonumber(left) < 0 and "the player's shot" or "a side cannon"
        Log(string.format("Targets: block %d destroyed by %s (%s of %s hit points left, type %d)",
            id, by, left, initial, kind))
        Destroy(object)
    end)
    Targets.OnFirstOverflow(block, function()
        Log(string.format("Targets: block %d overflowed", id))
        Destroy(object)
    end)
end

-- A fish from one side to the other at a height in the upper half: the first and every other
-- one after it darts across in 2.5 s, the rest take 8 s. Past the far wall, out of the shots'
-- reach, a fish waits out its lifetime and escapes.
local function SendFish(container)
    local object = Instantiate(templates.Fish, container)
    local one = fish % 2 == 0 and -1 or 1
    local y = math.random(0, 5) * 80 + 60
    local from, to = Vector3(600 * one, y, 0), Vector3(-700 * one, y, 0)
    local swimmer = object:GetComponent("Fish")
    fish = fish + 1
    local id = fish
    local worldFrom, worldTo = container:TransformPoint(from), container:TransformPoint(to)
    swimmer:SetRoute(from, worldTo)
    -- The route mixes local and world points, which this stage's canvas keeps apart: face the
    -- swim direction along the horizontal.
    object.transform.eulerAngles = Vector3(0, one < 0 and 180 or 0, 0)
    swimmer:SetSpeed(math.abs(worldTo.x - worldFrom.x) / (id % 2 == 1 and 2.5 or 8))
    swimmer:SetBlood(300)
    swimmer:SetBeAttackedLuaCall(function(_, initial)
        Log(string.format("Targets: fish %d caught (%s hit points)", id, initial))
    end)
    swimmer:SetOverflowLuaCall(function() Log(string.format("Targets: fish %d escaped", id)) end)
end

-- Counts the coins that land on the money counter, each once, shows the count on the counter
-- as they land and logs the new ones every second.
local function WatchCoins(main)
    local effects = main.EffectContainer
    local label = main.TxtMoney:GetComponent("ZindleEngine.UI.Text")
    local landed, logged, shown, seen = 0, 0, 0, {}
    local nextLog = Time.time + 1
    while true do
        coroutine.step()
        local counter = main:GetCoinPos()
        -- Only the coins still there are remembered, so the set stays as small as the burst.
        local still = {}
        for i = 0, effects.childCount - 1 do
            local t = effects:GetChild(i)
            local id = t:GetInstanceID()
            local at = t.position
            if seen[id] then
                still[id] = true
            elseif t.name:find("Coin") and math.abs(at.x - counter.x) < 1
                and math.abs(at.y - counter.y) < 1 then
                still[id] = true
                landed = landed + 1
            end
        end
        seen = still
        if landed ~= shown then
            shown = landed
            label.text = tostring(landed)
        end
        if Time.time >= nextLog then
            nextLog = Time.time + 1
            if landed > logged then
                Log(string.format("Targets: coins at the counter: %d (+%d)", landed,
                    landed - logged))
                logged = landed
            end
        end
    end
end

local function Play(main)
    main.OperLaunch:GetComponent("TankController"):SetAttack(kPlayerAttack)
    coroutine.start(WatchCoins, main)
    local container = main.EnemyContainer
    local control = container.sceneObject:AddComponent("EnemyControl")
    control.BoomEffect = templates.Boom
    local calls = 0
    control:SetGenerateLuaCall(function()
        calls = calls + 1
        if calls % 2 == 1 then SpawnBlock(container) end
        if calls % 5 == 2 then SendFish(container) end
    end)
    Log("Targets: blocks and fish are coming")
end

coroutine.start(function()
    while MainControl.Instance() == nil do coroutine.wait(0.1) end
    local main = MainControl.Instance()
    Load({ "Block", "Fish", "Boom" }, function() Play(main) end)
end)
