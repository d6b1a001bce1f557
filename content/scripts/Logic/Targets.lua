-- What the player shoots at during a run: numbered blocks from the spawn clock (plain, star and
-- warning blocks, stronger and faster by level), fish swimming across, a special fish (the
-- stage's event 1: eleven hits, a big purse), a big fish (event 6: strong and slow, paying for
-- the damage even when it gets away), and fish waves (the stage's wave switch: a sea wave
-- washes the swimmers away, drifting fish fill the field, a second wave takes the rest).

Targets = {
    -- Long enough for a fish that nobody catches to escape.
    HeadlessSeconds = 20,
}

-- Six columns, wider apart than a block (150), and the depth a block sinks before the next one
-- may start in its column.
local kColumns, kColumnWidth, kTopY, kClearance = 6, 170, 760, 170
-- Points for each kind of catch (a block scores a tenth of its hit points).
local kFishPoints, kSpecialPoints, kBigPoints = 20, 100, 150
-- A big fish pays a coin for every kBigCoinDamage hit points it lost, caught or not.
local kBigCoinDamage = 400

local Log = Quellan.Util.Log
local LogDebug = Quellan.Util.LogDebug
local Destroy = ZindleEngine.Object.Destroy
local Instantiate = ZindleEngine.Object.Instantiate
local Tween, Ease = ZindleTween.Tween, ZindleTween.Ease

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

local templates = {}
local kTint = {
    [Levels.PLAIN] = nil,
    [Levels.STAR] = Color(1, 0.85, 0.25, 1),
    [Levels.WARNING] = Color(0.95, 0.25, 0.2, 1),
}

-- Loads the templates the runs need, then calls `done`.
function Targets.Load(done)
    Targets.LoadTemplates({ "Block", "Fish", "SeaWave" }, templates, done, "Targets")
end

local function Alive(object) return object ~= nil and not IsNull(object) end

-- One run's targets on the stage `main`. `game` gives the rules of the level being played
-- (game.Rules()) and hears what happens: game.Destroyed(points, kind), game.Caught(points,
-- what), game.Overflow(), game.Coins(n) for coins paid without a burst.
function Targets.Begin(main, game)
    local self = { blocks = {}, fish = {}, columns = {}, calls = 0, wave = false, holdUntil = 0,
        made = { blocks = 0, fish = 0 } }
    local container = main.EnemyContainer
    local control = container.sceneObject:GetComponent("EnemyControl")
    local cordon = control.CordonComp

    local function FreeColumn()
        local free = {}
        for c = 1, kColumns do
            local last = self.columns[c]
            if not Alive(last) or last.transform.localPosition.y < kTopY - kClearance then
                free[#free + 1] = c
            end
        end
        if #free == 0 then return nil end
        return free[math.random(1, #free)]
    end

    local function SpawnBlock()
        local column = FreeColumn()
        if column == nil then return end
        local rules = game.Rules()
        local kind = Levels.Kind(rules, math.random())
        local object = Instantiate(templates.Block, container)
        self.columns[column] = object
        object.transform.localPosition = Vector3((column - (kColumns + 1) / 2) * kColumnWidth, kTopY, 0)
        if kTint[kind] then object:GetComponent("ZindleEngine.UI.Image").color = kTint[kind] end
        local block = object:GetComponent("Enemy")
        block:SetEnemyType(kind)
        local hundreds = math.random(rules.hpMin, rules.hpMax)
        if kind == Levels.STAR then hundreds = math.max(1, hundreds // 2) end
        if kind == Levels.WARNING then hundreds = hundreds * 2 end
        block:SetBlood(hundreds * 100)
        self.made.blocks = self.made.blocks + 1
        local id = self.made.blocks
        self.blocks[object] = { block = block, kind = kind }
        LogDebug(string.format("Targets: block %d (kind %d, %d hit points) in column %d", id, kind,
            hundreds * 100, column))
        block:SetBeAttackedLuaCall(function(_, initial, type)
            self.blocks[object] = nil
            Destroy(object)
            LogDebug(string.format("Targets: block %d destroyed (%s hit points, kind %d)", id, initial, type))
            game.Destroyed(tonumber(initial) // 10, type)
        end)
        Targets.OnFirstOverflow(block, function()
            Log(string.format("Targets: block %d reached the line", id))
            game.Overflow()
        end)
    end

    -- A fish across the upper field; `how` makes it special or big.
    local function SendFish(how)
        local object = Instantiate(templates.Fish, container)
        local one = math.random(0, 1) == 0 and -1 or 1
        local y = math.random(0, 5) * 80 + 60
        local from, to = Vector3(600 * one, y, 0), Vector3(-700 * one, y, 0)
        local swimmer = object:GetComponent("Fish")
        local worldFrom, worldTo = container:TransformPoint(from), container:TransformPoint(to)
        swimmer:SetRoute(from, worldTo)
        -- The route mixes local and world points, which this stage's canvas keeps apart: face the
        -- swim direction along the horizontal.
        object.transform.eulerAngles = Vector3(0, one < 0 and 180 or 0, 0)
        local seconds, blood = 6, 300 * game.Rules().hpMax // 4
        local image = object:GetComponent("ZindleEngine.UI.CurvedImage")
        if how == "special" then
            swimmer.IsSpecialFish = true
            seconds = 4
            if image then image.color = Color(1, 0.85, 0.3, 1) end
        elseif how == "big" then
            swimmer.IsBigFish = true
            seconds, blood = 11, 3000 * game.Rules().hpMax // 4
            object.transform.localScale = Vector3(1.8, 1.8, 1)
            if image then image.color = Color(1, 0.6, 0.6, 1) end
        end
        swimmer:SetSpeed(math.abs(worldTo.x - worldFrom.x) / seconds)
        swimmer:SetBlood(blood)
        self.made.fish = self.made.fish + 1
        local id = self.made.fish
        self.fish[object] = true
        local what = how or "fish"
        swimmer:SetBeAttackedLuaCall(function(_, initial)
            self.fish[object] = nil
            if how == "special" then
                -- Eleven hits and no damage: a purse of three bursts.
                for _ = 1, 3 do swimmer:BombGoldCoin() end
                game.Caught(kSpecialPoints, what)
            elseif how == "big" then
                for _ = 1, 2 do swimmer:BombGoldCoin() end
                game.Coins(tonumber(initial) // kBigCoinDamage)
                game.Caught(kBigPoints, what)
            else
                game.Caught(kFishPoints, what)
            end
            Log(string.format("Targets: %s %d caught (%s hit points)", what, id, initial))
        end)
        swimmer:SetOverflowLuaCall(function(_, left)
            self.fish[object] = nil
            if how == "big" and left then
                local paid = (blood - math.max(0, tonumber(left))) // kBigCoinDamage
                if paid > 0 then game.Coins(paid) end
                Log(string.format("Targets: big fish %d got away with %s hit points (%d coins for the damage)",
                    id, left, paid))
            else
                LogDebug(string.format("Targets: %s %d got away", what, id))
            end
        end)
    end

    -- A fish that hangs in the field (drift mode) while the wave lasts.
    local function DriftFish()
        local object = Instantiate(templates.Fish, container)
        local swimmer = object:GetComponent("Fish")
        local at = Vector3(math.random(-4, 4) * 100, math.random(0, 6) * 90 - 100, 0)
        swimmer.IsFishs = true
        swimmer:SetRoute(at, container:TransformPoint(at + Vector3(-10, 0, 0)))
        object.transform.eulerAngles = Vector3(0, 0, 0)
        swimmer:SetBlood(200 * game.Rules().hpMax // 4)
        self.fish[object] = true
        swimmer:SetBeAttackedLuaCall(function()
            self.fish[object] = nil
            game.Caught(kFishPoints, "drifting fish")
        end)
        swimmer:SetOverflowLuaCall(function() self.fish[object] = nil end)
    end

    -- A wall of water from the right wall to the left one: every fish it touches is gone.
    local function SeaWave()
        local wave = Instantiate(templates.SeaWave, container)
        wave.transform.localPosition = Vector3(640, 0, 0)
        Tween.MoveLocalX(wave.transform, -640, 2.5):SetEase(Ease.Linear):OnComplete(function()
            Destroy(wave)
        end)
        Log("Targets: a sea wave sweeps the stage")
    end

    control:SetGenerateLuaCall(function()
        self.calls = self.calls + 1
        if ZindleEngine.Time.time < self.holdUntil then return end
        if self.wave then
            DriftFish()
            return
        end
        if self.calls % game.Rules().spawnEvery == 0 then SpawnBlock() end
        if self.calls % 7 == 3 then SendFish() end
    end)

    -- Every physics step of unpaused play: the level's extra sinking, and the cordon shown
    -- while a block is near the line.
    coroutine.start(function()
        while Alive(container) do
            coroutine.waitforfixedupdate()
            if not Alive(container) then return end
            if not main.IsSuspendGame and not Stage.AdvertPlaying() then
                local sink = game.Rules().sink
                local warn = false
                for object, entry in pairs(self.blocks) do
                    if Alive(object) then
                        local extra = sink + (entry.kind == Levels.WARNING and 0.5 or 0)
                        if extra > 0 then
                            local at = object.transform.localPosition
                            object.transform.localPosition = Vector3(at.x, at.y - extra, at.z)
                        end
                        warn = warn or entry.block:IsWarn()
                    else
                        self.blocks[object] = nil
                    end
                end
                if Alive(cordon) and cordon.activeSelf ~= warn then cordon:SetActive(warn) end
            end
        end
    end)

    local targets = {}
    -- No new targets for `seconds`.
    function targets.Hold(seconds) self.holdUntil = ZindleEngine.Time.time + seconds end

    function targets.Special() SendFish("special") end

    function targets.Big() SendFish("big") end

    -- The stage's wave switch.
    function targets.Wave(on)
        self.wave = on
        control:SetIsFishs(on)
        SeaWave()
        Log("Targets: fish wave " .. (on and "begins" or "ends"))
    end

    function targets.Counts() return self.made end

    return targets
end
