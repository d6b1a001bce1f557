-- A stress run of the sample stage: it takes over the spawn clock, fills the stage to
-- Stress.Blocks blocks and Stress.Fish fish and holds them at that level while the player's
-- cannon sweeps across them, then clears what it made and pauses the stage. Off unless asked
-- for: Stress.Start() from a script, or the stored setting "StressSeconds" above 0 at boot,
-- which runs it for that long and ends the headless run after it. The stored settings
-- "StressBlocks" and "StressFish" change the counts; "StressSpinningCoins" (none unless set)
-- adds that many coins over the field, each playing its spinning clip for the whole run.

local Settings = ZindleEngine.StoredSettings

Stress = {
    Blocks = Settings.GetInt("StressBlocks", 300),
    Fish = Settings.GetInt("StressFish", 50),
    SpinningCoins = Settings.GetInt("StressSpinningCoins", 0),
    -- What a headless run adds to its length; 0 while the stress run is off.
    HeadlessSeconds = 0,
}

local Log = Quellan.Util.Log
local Time = ZindleEngine.Time
local Destroy = ZindleEngine.Object.Destroy
local Instantiate = ZindleEngine.Object.Instantiate

-- The field the blocks fill (local to the enemy container): inside the walls, from the top
-- down to well above the overflow line, so the refill keeps pace with what sinks out.
local kLeft, kRight, kTop, kBottom = -440, 440, 760, -400
-- Fish start and end at the walls, on screen.
local kFishX = 430
-- The player's cannon fires one shot per touch, at this pace.
local kTouchPeriod = 0.1

local templates = {}
local main, container
-- Set once Stress.Start is called: the stage is then the stress run's, not the game's.
local claimed = false
local blocks, fish, coins = {}, {}, {}
local running = false
local counts = { blocks = 0, fish = 0, kills = 0, overflows = 0, caught = 0, escaped = 0 }

-- Drops the entries whose objects are gone; returns how many are left.
local function Live(list)
    local kept = 0
    for i = 1, #list do
        local object = list[i]
        list[i] = nil
        if not IsNull(object) then
            kept = kept + 1
            list[kept] = object
        end
    end
    return kept
end

local function SpawnBlock(y)
    local object = Instantiate(templates.Block, container)
    object.transform.localPosition = Vector3(math.random(kLeft, kRight), y, 0)
    local block = object:GetComponent("Enemy")
    block:SetBlood(math.random(1, 6) * 100)
    block:SetBeAttackedLuaCall(function()
        counts.kills = counts.kills + 1
        Destroy(object)
    end)
    Targets.OnFirstOverflow(block, function()
        counts.overflows = counts.overflows + 1
        Destroy(object)
    end)
    blocks[#blocks + 1] = object
    counts.blocks = counts.blocks + 1
end

-- A fish across the field between the walls at a random height, from either side, in 6 to
-- 14 s: the quick ones wait at the far wall for the rest of their 12 s, the slow ones escape
-- on the way.
local function SendFish()
    local object = Instantiate(templates.Fish, container)
    local one = math.random(0, 1) == 0 and -1 or 1
    local y = math.random(-300, 600)
    local from, to = Vector3(kFishX * one, y, 0), Vector3(-kFishX * one, y, 0)
    local worldFrom, worldTo = container:TransformPoint(from), container:TransformPoint(to)
    local swimmer = object:GetComponent("Fish")
    swimmer:SetRoute(from, worldTo)
    object.transform.eulerAngles = Vector3(0, one < 0 and 180 or 0, 0)
    swimmer:SetSpeed(math.abs(worldTo.x - worldFrom.x) / math.random(6, 14))
    swimmer:SetBlood(300)
    swimmer:SetBeAttackedLuaCall(function() counts.caught = counts.caught + 1 end)
    swimmer:SetOverflowLuaCall(function() counts.escaped = counts.escaped + 1 end)
    fish[#fish + 1] = object
    counts.fish = counts.fish + 1
end

-- Rows of ten coins down from the top of the field, each spinning by its own clip; over the
-- blocks, in the gifts' layer, which has the field's origin.
local function PlaceCoins()
    local layer = main.transform:Find("GiftContainer")
    local across = (kRight - kLeft) / 9
    for i = 0, Stress.SpinningCoins - 1 do
        local object = Instantiate(templates.SpinningCoin, layer)
        object.transform.localPosition = Vector3(kLeft + (i % 10) * across, kTop - (i // 10) * 90, 0)
        -- A wave along each row: every coin a little further into its turn than the one before.
        local spin = object:GetComponent("ZindleEngine.Animation")
        spin:Play("coin_spin")
        spin:SetTime("coin_spin", (i % 10) * 0.08)
        coins[#coins + 1] = object
    end
end

-- Tops the stage up every frame; the first fill spreads the blocks over the whole field, the
-- later ones start at the top.
local function Fill()
    local first = true
    while running do
        for _ = Live(blocks) + 1, Stress.Blocks do
            SpawnBlock(first and math.random(kBottom, kTop) or kTop)
        end
        for _ = Live(fish) + 1, Stress.Fish do SendFish() end
        first = false
        coroutine.step()
    end
end

-- The player's cannon: a touch every kTouchPeriod, sweeping from one wall to the other.
local function Sweep()
    local x, step = kLeft, 40
    while running do
        if x + step > kRight or x + step < kLeft then step = -step end
        x = x + step
        main:SetOperLaunch(true, main.transform:TransformPoint(Vector3(x, 300, 0)))
        coroutine.wait(kTouchPeriod)
    end
end

local function Load(names, done)
    Targets.LoadTemplates(names, templates, done, "Stress")
end

-- The live blocks, fish and spinning coins the stress run holds.
function Stress.Held()
    return Live(blocks), Live(fish), Live(coins)
end

function Stress.Counts() return counts end

function Stress.IsRunning() return running end

function Stress.TakesTheStage() return claimed end

-- Starts once the stage and its spawn clock are up; `started` runs then.
function Stress.Start(started)
    claimed = true
    coroutine.start(function()
        while MainControl.Instance() == nil do coroutine.step() end
        main = MainControl.Instance()
        container = main.EnemyContainer
        local control
        while control == nil or IsNull(control) do
            control = container.sceneObject:GetComponent("EnemyControl")
            if control == nil or IsNull(control) then coroutine.step() end
        end
        -- The clock stays, for its explosions; the stress run spawns on its own.
        control:SetGenerateLuaCall(function() end)
        local names = { "Block", "Fish" }
        if Stress.SpinningCoins > 0 then names[#names + 1] = "SpinningCoin" end
        Load(names, function()
            running = true
            Log(string.format("Stress: holding %d blocks and %d fish", Stress.Blocks, Stress.Fish))
            if Stress.SpinningCoins > 0 then
                PlaceCoins()
                Log(string.format("Stress: %d coins spinning", Stress.SpinningCoins))
            end
            coroutine.start(Fill)
            coroutine.start(Sweep)
            if started then started() end
        end)
    end)
end

-- Clears every block and fish the run made, lets go of the cannon and pauses the stage, so
-- nothing more is fired or spawned and the effects in flight can end.
function Stress.Stop()
    if not running then return end
    running = false
    main:SetOperLaunch(false, Vector3(0, 0, 0))
    for _, list in ipairs({ blocks, fish, coins }) do
        for i = 1, Live(list) do Destroy(list[i]) end
        for i = #list, 1, -1 do list[i] = nil end
    end
    main.IsSuspendGame = true
    Log(string.format("Stress: stopped after %d blocks (%d destroyed, %d overflowed) and %d fish "
        .. "(%d caught, %d escaped)", counts.blocks, counts.kills, counts.overflows, counts.fish,
        counts.caught, counts.escaped))
end

local seconds = Settings.GetInt("StressSeconds", 0)
if seconds > 0 then
    -- Room after the run for the effects in flight to end.
    Stress.HeadlessSeconds = seconds + 10
    Stress.Start(function()
        local stopAt = Time.time + seconds
        coroutine.start(function()
            while Time.time < stopAt do coroutine.wait(1) end
            Stress.Stop()
        end)
    end)
end
