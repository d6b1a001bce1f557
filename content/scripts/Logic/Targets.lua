-- Targets on the sample stage: numbered blocks from the spawn clock, fish sent across now and
-- then, and a log of kills, escapes and overflows. Starts by itself once a stage is live.

Targets = {}

local Log = Quellan.Util.Log
local Destroy = ZindleEngine.Object.Destroy
local Instantiate = ZindleEngine.Object.Instantiate

local templates = {}
local blocks, fish = 0, 0

local function Load(names, done)
    local res = Quellan.LuaHelper.GetResManager()
    local left = #names
    for _, name in ipairs(names) do
        res:LoadTemplate("stage", name, function(objs)
            templates[name] = objs[1]
            if objs[1] == nil then Quellan.Util.LogError("Targets: the template " .. name .. " is missing") end
            left = left - 1
            if left == 0 then done() end
        end)
    end
end

-- A block with 100 … 600 hit points in one of seven columns at the top of the stage.
local function SpawnBlock(container)
    local object = Instantiate(templates.Block, container)
    object.transform.localPosition = Vector3((math.random(0, 6) - 3) * 130, 760, 0)
    local block = object:GetComponent("Enemy")
    blocks = blocks + 1
    local id = blocks
    block:SetBlood(math.random(1, 6) * 100)
    block:SetBeAttackedLuaCall(function(left, initial, kind)
        Log(string.format("Targets: block %d destroyed (%s of %s hit points left, type %d)", id,
            left, initial, kind))
        Destroy(object)
    end)
    local reported = false
    block:SetOverflowLuaCall(function()
        if reported then return end
        reported = true
        Log(string.format("Targets: block %d overflowed", id))
        Destroy(object)
    end)
end

-- A fish from one side to the other at a height in the upper half, eight seconds across.
local function SendFish(container)
    local object = Instantiate(templates.Fish, container)
    local one = fish % 2 == 0 and -1 or 1
    local y = math.random(0, 5) * 80 + 60
    local from, to = Vector3(600 * one, y, 0), Vector3(-600 * one, y, 0)
    local swimmer = object:GetComponent("Fish")
    fish = fish + 1
    local id = fish
    local worldFrom, worldTo = container:TransformPoint(from), container:TransformPoint(to)
    swimmer:SetRoute(from, worldTo)
    -- The route mixes local and world points, which this stage's canvas keeps apart: face the
    -- swim direction along the horizontal.
    object.transform.eulerAngles = Vector3(0, one < 0 and 180 or 0, 0)
    swimmer:SetSpeed(math.abs(worldTo.x - worldFrom.x) / 8)
    swimmer:SetBlood(300)
    swimmer:SetBeAttackedLuaCall(function(_, initial)
        Log(string.format("Targets: fish %d caught (%s hit points)", id, initial))
    end)
    swimmer:SetOverflowLuaCall(function() Log(string.format("Targets: fish %d escaped", id)) end)
end

local function Play(main)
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
