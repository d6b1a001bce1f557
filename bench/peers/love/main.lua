-- The sample's stress run written for LÖVE 11.4, as the side-by-side peer of `tovrin`: the same
-- stage (walls, bumpers, three cannons), the same blocks and fish held at a count, the same shots
-- bouncing under Box2D, contacts handled in Lua after each step, coin bursts tweened to the
-- counter, flashes, explosions, and the sample scripts' watchers and log lines. Every number is
-- the one the sample's content and gameplay code use. Logic only: nothing is drawn.
--
-- Environment: TOVRIN_STRESS_BLOCKS (300), TOVRIN_STRESS_FISH (50), PEER_WARMUP (300 frames,
-- untimed), PEER_FRAMES (600 frames, timed). Prints the mean update time of the timed frames and
-- what the run spawned, killed and let overflow.

local kBlocks = tonumber(os.getenv("TOVRIN_STRESS_BLOCKS") or "") or 300
local kFish = tonumber(os.getenv("TOVRIN_STRESS_FISH") or "") or 50
local kWarmup = tonumber(os.getenv("PEER_WARMUP") or "") or 300
local kTimed = tonumber(os.getenv("PEER_FRAMES") or "") or 600

local kFrame = 1 / 60
local kFixed = 0.02
local kUnitsPerMetre = 100

-- Stress.lua's field, Enemy, Fish, Bullet and TankController's constants.
local kLeft, kRight, kTop, kBottom = -440, 440, 760, -400
local kFishX = 430
local kTouchPeriod = 0.1
local kOverflowY = -700
local kFishLifetime, kSwimInterval, kHitInterval, kHitReaction = 12, 0.2, 0.1, 0.2
local kLongestFlight, kLevelSpeed, kLevelSeconds = 30, 0.1, 5
local kShootForce, kOperShootRate, kLaunchRotationStep = 3, 0.1, -5
local kPlayerAttack, kSideAttack = 700, 100
local kCoin = { x = -320, y = 900 }
local kScreenW, kScreenH = 1080, 1920

local world
local time = 0
local blocks, fish, bullets, effects, booms, tweens, routines = {}, {}, {}, {}, {}, {}, {}
local contacts = {}
local counts = { blocks = 0, fish = 0, kills = 0, overflows = 0, caught = 0, escaped = 0 }
local nextId = 0
local out = io.stdout

local function Log(text) out:write(text, "\n") end

local function NewId()
    nextId = nextId + 1
    return nextId
end

-- Static bodies for the fixed stage and the targets a transform moves, as the engine makes for a
-- collider without a rigid body.
local function StaticBox(x, y, w, h, owner)
    local body = love.physics.newBody(world, x, y, "static")
    local fixture = love.physics.newFixture(body, love.physics.newRectangleShape(w, h))
    fixture:setRestitution(1)
    fixture:setFriction(0)
    fixture:setUserData(owner)
    return body
end

------------------------------------------------------------------------------------------------
-- Tweens: a list swept every frame, as the engine's tween system does.

local Ease = {
    Linear = function(t) return t end,
    OutQuad = function(t) return 1 - (1 - t) * (1 - t) end,
    InQuad = function(t) return t * t end,
    OutSine = function(t) return math.sin(t * math.pi / 2) end,
    OutBack = function(t)
        local c1 = 1.70158
        local c3 = c1 + 1
        return 1 + c3 * (t - 1) ^ 3 + c1 * (t - 1) ^ 2
    end,
}

-- Tweens `fields` of `target` to `to` over `duration`, after `delay`.
local function Tween(target, to, duration, ease, delay, done)
    local tween = { target = target, to = to, duration = duration, ease = ease or Ease.Linear,
        delay = delay or 0, elapsed = 0, done = done }
    tweens[#tweens + 1] = tween
    return tween
end

-- Tweens started by a tween's end join the list after the sweep.
local function UpdateTweens(dt)
    local swept = tweens
    tweens = {}
    local kept = 0
    for i = 1, #swept do
        local tween = swept[i]
        swept[i] = nil
        local live = not tween.target.dead
        if live then
            if tween.delay > 0 then
                tween.delay = tween.delay - dt
            else
                if not tween.from then
                    tween.from = {}
                    for k in pairs(tween.to) do tween.from[k] = tween.target[k] end
                end
                tween.elapsed = tween.elapsed + dt
                local t = math.min(tween.elapsed / tween.duration, 1)
                local e = tween.ease(t)
                for k, v in pairs(tween.to) do
                    tween.target[k] = tween.from[k] + (v - tween.from[k]) * e
                end
                if t >= 1 then
                    live = false
                    if tween.done then tween.done() end
                end
            end
        end
        if live then
            kept = kept + 1
            swept[kept] = tween
        end
    end
    for i = 1, #tweens do swept[kept + i] = tweens[i] end
    tweens = swept
end

------------------------------------------------------------------------------------------------
-- Routines: waits on frames, on seconds and on physics steps.

local fixedWaiters = {}

local function Start(fn, ...)
    local co = coroutine.create(fn)
    local entry = { co = co, at = 0 }
    routines[#routines + 1] = entry
    local ok, wait = coroutine.resume(co, ...)
    if not ok then error(wait) end
    entry.fixed = wait == "fixed"
    if not entry.fixed then entry.at = time + (wait or 0) end
end

local function Step() coroutine.yield(0) end
local function Wait(seconds) coroutine.yield(seconds) end
local function WaitForFixedUpdate() coroutine.yield("fixed") end

local function Resume(entry)
    local ok, wait = coroutine.resume(entry.co)
    if not ok then error(wait) end
    if coroutine.status(entry.co) == "dead" then return false end
    if wait == "fixed" then
        entry.fixed = true
    else
        entry.fixed = false
        entry.at = time + (wait or 0)
    end
    return true
end

local function RunRoutines()
    local kept = 0
    for i = 1, #routines do
        local entry = routines[i]
        routines[i] = nil
        local live = true
        if not entry.fixed and time >= entry.at then live = Resume(entry) end
        if live then
            kept = kept + 1
            routines[kept] = entry
        end
    end
end

local function RunFixedWaiters()
    for i = 1, #routines do
        local entry = routines[i]
        if entry.fixed then Resume(entry) end
    end
end

------------------------------------------------------------------------------------------------
-- Effects: coins, flash copies and explosions.

local function Remove(list, object)
    object.dead = true
    if object.body then
        object.body:destroy()
        object.body = nil
    end
end

local function Particles(x, y, count, lifetime, speed, emission, duration)
    local boom = { x = x, y = y, particles = {}, age = 0, duration = duration, emission = emission,
        lifetime = lifetime, speed = speed, emitted = 0 }
    local function Emit()
        local a = math.random() * 2 * math.pi
        boom.particles[#boom.particles + 1] = { x = x, y = y, vx = math.cos(a) * speed,
            vy = math.sin(a) * speed, age = 0, size = 22, r = 1, g = 0.9, b = 0.5, a = 1 }
    end
    boom.Emit = Emit
    for _ = 1, count do Emit() end
    booms[#booms + 1] = boom
    return boom
end

local function UpdateParticles(dt)
    local kept = 0
    for i = 1, #booms do
        local boom = booms[i]
        booms[i] = nil
        boom.age = boom.age + dt
        if boom.age < boom.duration and boom.emission > 0 then
            local due = math.floor(boom.age * boom.emission) - boom.emitted
            for _ = 1, due do boom.Emit() end
            boom.emitted = boom.emitted + math.max(due, 0)
        end
        local alive = 0
        for _, p in ipairs(boom.particles) do
            if p.age < boom.lifetime then
                p.age = p.age + dt
                local t = p.age / boom.lifetime
                p.x, p.y = p.x + p.vx * dt, p.y + p.vy * dt
                p.size = 22 + (4 - 22) * t
                p.g, p.a = 0.9 + (0.3 - 0.9) * t, 1 - t
                alive = alive + 1
            end
        end
        -- ParticleAutoDestruction: the explosion leaves once its last particle is gone.
        if alive > 0 or boom.age < boom.duration then
            kept = kept + 1
            booms[kept] = boom
        end
    end
end

local function Effect(x, y, scale, name)
    local piece = { x = x, y = y, z = 0, scale = scale, alpha = 1, name = name, id = NewId() }
    effects[#effects + 1] = piece
    return piece
end

local function FadeAndRemove(piece, delay)
    Tween(piece, { alpha = 0 }, 1.5, Ease.Linear, delay, function() piece.dead = true end)
end

local function CoinBurst(x, y, least, most, spread, fade)
    for i = 1, math.random(least, most) do
        local coin = Effect(x, y, 2, "Coin(Clone)")
        local dx, dy = math.random(-spread, spread - 1), math.random(-spread, spread - 1)
        Tween(coin, { x = x + dx, y = y + dy, z = 1 }, 0.5, Ease.OutSine)
        if fade then
            Tween(coin, { x = kCoin.x, y = kCoin.y }, 1.0, Ease.InQuad, math.max(0.1 * i - 0.4, 0))
            FadeAndRemove(coin, 0.1 * i)
        else
            Tween(coin, { x = kCoin.x, y = kCoin.y }, 1.0, Ease.InQuad, 0.1 * i + 0.1,
                function() coin.dead = true end)
        end
    end
end

local function Boom(x, y) Particles(x, y, 24, 0.5, 380, 0, 0.1) end

local function UnitConvert(value)
    if value <= 999 then return tostring(value), "" end
    for _, unit in ipairs({ { 1e16, "E" }, { 1e12, "T" }, { 1e8, "B" }, { 1e4, "M" }, { 1e3, "K" } }) do
        if value >= unit[1] then return tostring(math.floor(value / unit[1])), unit[2] end
    end
end

------------------------------------------------------------------------------------------------
-- Blocks.

local function SetBlood(block, blood)
    block.blood = blood
    block.label, block.unit = UnitConvert(blood)
    if block.initBlood == nil then block.initBlood = blood end
end

local function Flash(block)
    local copy = { x = 0, y = 0, sx = 1, sy = 1, alpha = 1 }
    block.flashes[#block.flashes + 1] = copy
    Tween(copy, { sx = 1.3, sy = 1.2 }, 0.2, Ease.OutQuad)
    Tween(copy, { alpha = 0.3 }, 0.2, Ease.OutQuad, 0, function() copy.dead = true end)
end

local function TouchBlock(block, bullet)
    block.blood = block.blood - bullet.attack
    if block.blood >= 1 then
        SetBlood(block, block.blood)
        Flash(block)
    elseif block.onKilled then
        CoinBurst(block.x, block.y, 5, 9, 200, true)
        Boom(block.x, block.y)
        local receiver = block.onKilled
        block.onKilled = nil
        receiver(tostring(block.blood), tostring(block.initBlood), 0, true)
    else
        Flash(block)
    end
end

local function FixedBlock(block)
    block.y = block.y - 1
    block.body:setPosition(block.x, block.y)
    if block.y - 65 <= kOverflowY and block.onOverflow then block.onOverflow() end
end

------------------------------------------------------------------------------------------------
-- Fish.

local function SwimState(swimmer)
    if swimmer.beAttackTimer > 0 then swimmer.shadow = swimmer.frame % 2 == 0
    elseif swimmer.shadow then swimmer.shadow = false end
    if swimmer.frame < 1 or swimmer.frame > 4 then swimmer.frame = 1 end
    local bend = swimmer.frame % 2 == 1 and 0.1 * (2 - swimmer.frame) or 0
    swimmer.lower, swimmer.upper = { 1 - math.abs(bend), bend }, { 1 - math.abs(bend), 1 - bend }
    swimmer.frame = swimmer.frame == 4 and 1 or swimmer.frame + 1
end

local function RemoveFish(swimmer)
    if swimmer.removed then return end
    swimmer.removed = true
    Remove(fish, swimmer)
end

local function FixedFish(swimmer, dt)
    if swimmer.removed then return end
    local dx, dy = swimmer.toX - swimmer.x, swimmer.toY - swimmer.y
    local distance = math.sqrt(dx * dx + dy * dy)
    local step = swimmer.speed * dt
    if distance <= step or distance == 0 then
        swimmer.x, swimmer.y = swimmer.toX, swimmer.toY
    else
        swimmer.x, swimmer.y = swimmer.x + dx / distance * step, swimmer.y + dy / distance * step
    end
    swimmer.body:setPosition(swimmer.x, swimmer.y)
    swimmer.timer = swimmer.timer + dt
    if swimmer.timer > kFishLifetime then
        if swimmer.onOverflow then swimmer.onOverflow(false) end
        RemoveFish(swimmer)
        return
    end
    swimmer.beAttackTimer = swimmer.beAttackTimer - dt
    local interval = swimmer.beAttackTimer > 0 and kHitInterval or kSwimInterval
    swimmer.animTimer = swimmer.animTimer + dt
    if swimmer.animTimer >= interval then
        SwimState(swimmer)
        swimmer.animTimer = 0
    end
end

local function TouchFish(swimmer, bullet)
    if swimmer.removed then return end
    swimmer.blood = swimmer.blood - bullet.attack
    if swimmer.blood >= 1 then
        swimmer.beAttackTimer = kHitReaction
        SwimState(swimmer)
    elseif swimmer.onKilled then
        CoinBurst(swimmer.x, swimmer.y, 3, 4, 100, false)
        Boom(swimmer.x, swimmer.y)
        swimmer.onKilled(true, tostring(swimmer.initBlood))
        RemoveFish(swimmer)
    end
end

------------------------------------------------------------------------------------------------
-- Cannons and shots.

local function Up(angle)
    local r = math.rad(angle)
    return -math.sin(r), math.cos(r)
end

local intervalCallback

local function Fire(cannon)
    local id = NewId()
    local body = love.physics.newBody(world, cannon.x, cannon.y, "dynamic")
    local fixture = love.physics.newFixture(body, love.physics.newRectangleShape(28, 28))
    fixture:setRestitution(1)
    fixture:setFriction(0)
    body:setGravityScale(0)
    body:setLinearDamping(0)
    -- Fixing the rotation recomputes the mass from the shape: the mass comes after it.
    body:setFixedRotation(true)
    body:setMass(0.0001)
    local shot = { id = id, body = body, attack = cannon.attack, flight = 0, level = 0,
        ux = cannon.ux, uy = cannon.uy, x = cannon.x, y = cannon.y, bullet = true }
    fixture:setUserData(shot)
    body:applyForce(cannon.ux * kShootForce, cannon.uy * kShootForce)
    bullets[#bullets + 1] = shot
    if intervalCallback then intervalCallback(4) end
end

local function AimAt(cannon, angle)
    cannon.angle = angle
    cannon.ux, cannon.uy = Up(angle)
end

local function FixedCannon(cannon)
    if cannon.oper or not cannon.launch then return end
    cannon.timer = cannon.timer + kFixed
    if cannon.timer < cannon.rate + cannon.delay then return end
    local angle = cannon.rotation
    if cannon.random then angle = angle + 15 * (math.random() * 12 - 6) end
    AimAt(cannon, angle)
    Fire(cannon)
    cannon.timer = cannon.delay
    if cannon.rotates then cannon.rotation = cannon.rotation + kLaunchRotationStep end
end

-- The player's cannon turns most of the way toward the point and fires.
local function FreeShooting(cannon, x, y)
    local dx, dy = (x - cannon.x) * 100, (y - cannon.y) * 100
    local tx, ty = cannon.ux + (dx - cannon.ux) * kFrame, cannon.uy + (dy - cannon.uy) * kFrame
    local length = math.sqrt(tx * tx + ty * ty)
    cannon.ux, cannon.uy = tx / length, ty / length
    Fire(cannon)
end

local function FixedBullet(shot)
    local body = shot.body
    shot.flight = shot.flight + kFixed
    if shot.flight > kLongestFlight then return Remove(bullets, shot) end
    local vx, vy = body:getLinearVelocity()
    local speed = math.sqrt(vx * vx + vy * vy)
    if speed > 0 then shot.ux, shot.uy = vx / speed, vy / speed end
    shot.level = math.abs(vy / kUnitsPerMetre) < kLevelSpeed and shot.level + kFixed or 0
    if shot.level > kLevelSeconds then return Remove(bullets, shot) end
    local x, y = body:getPosition()
    shot.x, shot.y = x, y
    if x > kScreenW or x < -kScreenW or y > kScreenH or y < -kScreenH then
        return Remove(bullets, shot)
    end
end

------------------------------------------------------------------------------------------------
-- The stage.

local cannons = {}

local function BuildStage()
    love.physics.setMeter(kUnitsPerMetre)
    world = love.physics.newWorld(0, 0, true)
    local wall = { wall = true }
    StaticBox(-520, 0, 40, 1920, wall)
    StaticBox(520, 0, 40, 1920, wall)
    StaticBox(0, 840, 1080, 40, wall)
    StaticBox(0, -940, 1080, 40, { bottom = true })
    StaticBox(-260, 250, 160, 60, wall)
    StaticBox(260, 250, 160, 60, wall)
    StaticBox(0, -150, 120, 120, wall)
    -- Contacts are queued during the step and dispatched after it.
    world:setCallbacks(function(a, b)
        contacts[#contacts + 1] = a:getUserData()
        contacts[#contacts + 1] = b:getUserData()
    end)
    local function Cannon(x, rate, rotation, extra)
        local cannon = { x = x, y = -820, rate = rate, rotation = rotation, delay = 0, timer = 0,
            launch = true, attack = kSideAttack }
        for k, v in pairs(extra) do cannon[k] = v end
        AimAt(cannon, rotation)
        cannons[#cannons + 1] = cannon
        return cannon
    end
    Cannon(-330, 0.9, -20, { random = true })
    Cannon(330, 1.1, 30, { delay = 0.3, rotates = true })
    cannons.oper = Cannon(0, kOperShootRate, 0, { oper = true, launch = false, attack = kPlayerAttack })
end

local function Hit(target, shot)
    if target.block then TouchBlock(target, shot)
    elseif target.swimmer then TouchFish(target, shot) end
end

local function DispatchContacts()
    for i = 1, #contacts, 2 do
        local a, b = contacts[i], contacts[i + 1]
        for _, pair in ipairs({ { a, b }, { b, a } }) do
            local self, other = pair[1], pair[2]
            if self.bullet and not self.dead and (other.bottom or other.block or other.swimmer) then
                Remove(bullets, self)
            end
            if (self.block or self.swimmer) and not self.dead and other.bullet then Hit(self, other) end
        end
    end
    for i = #contacts, 1, -1 do contacts[i] = nil end
end

------------------------------------------------------------------------------------------------
-- The sample scripts: Stress.lua's fill and sweep, Targets.lua's coin watch, Stage.lua's
-- projectile watch and touches.

local function Live(list)
    local kept = 0
    for i = 1, #list do
        local object = list[i]
        list[i] = nil
        if not object.dead then
            kept = kept + 1
            list[kept] = object
        end
    end
    return kept
end

local function SpawnBlock(y)
    local block = { x = math.random(kLeft, kRight), y = y, block = true, flashes = {} }
    block.body = StaticBox(block.x, block.y, 150, 150, block)
    SetBlood(block, math.random(1, 6) * 100)
    block.onKilled = function()
        counts.kills = counts.kills + 1
        Remove(blocks, block)
    end
    local reported = false
    block.onOverflow = function()
        if reported then return end
        reported = true
        counts.overflows = counts.overflows + 1
        Remove(blocks, block)
    end
    blocks[#blocks + 1] = block
    counts.blocks = counts.blocks + 1
end

local function SendFish()
    local one = math.random(0, 1) == 0 and -1 or 1
    local y = math.random(-300, 600)
    local swimmer = { x = kFishX * one, y = y, toX = -kFishX * one, toY = y, swimmer = true,
        timer = 0, beAttackTimer = 0, animTimer = 0, frame = 1, blood = 300, initBlood = 300 }
    swimmer.speed = math.abs(swimmer.toX - swimmer.x) / math.random(6, 14)
    swimmer.body = StaticBox(swimmer.x, swimmer.y, 180, 90, swimmer)
    swimmer.onKilled = function() counts.caught = counts.caught + 1 end
    swimmer.onOverflow = function() counts.escaped = counts.escaped + 1 end
    fish[#fish + 1] = swimmer
    counts.fish = counts.fish + 1
end

local function Fill()
    local first = true
    while true do
        for _ = Live(blocks) + 1, kBlocks do
            SpawnBlock(first and math.random(kBottom, kTop) or kTop)
        end
        for _ = Live(fish) + 1, kFish do SendFish() end
        first = false
        Step()
    end
end

local function Sweep()
    local x, step = kLeft, 40
    while true do
        if x + step > kRight or x + step < kLeft then step = -step end
        x = x + step
        cannons.oper.launch = true
        FreeShooting(cannons.oper, x, 300)
        Wait(kTouchPeriod)
    end
end

local label = { text = "0" }

local function WatchCoins()
    local landed, logged, shown, seen = 0, 0, 0, {}
    local nextLog = time + 1
    while true do
        Step()
        Live(effects)
        local still = {}
        for i = 1, #effects do
            local piece = effects[i]
            local id = piece.id
            if seen[id] then
                still[id] = true
            elseif piece.name:find("Coin") and math.abs(piece.x - kCoin.x) < 1
                and math.abs(piece.y - kCoin.y) < 1 then
                still[id] = true
                landed = landed + 1
            end
        end
        seen = still
        if landed ~= shown then
            shown = landed
            label.text = tostring(landed)
        end
        if time >= nextLog then
            nextLog = time + 1
            if landed > logged then
                Log(string.format("Targets: coins at the counter: %d (+%d)", landed, landed - logged))
                logged = landed
            end
        end
    end
end

local function WatchProjectiles()
    local last = {}
    while true do
        WaitForFixedUpdate()
        local now = {}
        Live(bullets)
        for i = 1, #bullets do
            local shot = bullets[i]
            local up, pos = { x = shot.ux, y = shot.uy }, { x = shot.x, y = shot.y }
            local before = last[shot.id]
            if before and before.up.x * up.x + before.up.y * up.y < 0.5 then
                Log(string.format("Stage: projectile %d bounced at (%.0f, %.0f)", shot.id, pos.x, pos.y))
            end
            now[shot.id] = { up = up, pos = pos }
        end
        for id, seen in pairs(last) do
            if not now[id] then
                local where = seen.pos.y < -880 and "at the bottom wall" or "in flight"
                Log(string.format("Stage: projectile %d removed %s (%.0f, %.0f)", id, where,
                    seen.pos.x, seen.pos.y))
            end
        end
        last = now
    end
end

local star = { sx = 1, sy = 1 }

local function TouchNowAndThen()
    local targets = { { -300, 200 }, { 0, 500 }, { 300, 200 } }
    local i = 0
    while true do
        Wait(1.5)
        i = i % #targets + 1
        local target = targets[i]
        Log(string.format("Stage: touch at (%.0f, %.0f)", target[1], target[2]))
        cannons.oper.launch = true
        FreeShooting(cannons.oper, target[1], target[2])
        Particles(0, -780, 14, 0.6, 320, 40, 0.15)
        Tween(star, { sx = 1.4, sy = 1.4 }, 0.15, Ease.OutBack, 0, function()
            Tween(star, { sx = 1, sy = 1 }, 0.15, Ease.Linear, 0, function()
                Log("Stage: the star counter popped")
            end)
        end)
        Wait(0.1)
        cannons.oper.launch = false
    end
end

------------------------------------------------------------------------------------------------
-- The frame: fixed steps (behaviours, the physics step, its contacts, the routines waiting for
-- it), then the frame's routines, tweens and particles.

local accumulator = 0

local function Frame(dt)
    accumulator = accumulator + dt
    while accumulator >= kFixed do
        accumulator = accumulator - kFixed
        for i = 1, #cannons do FixedCannon(cannons[i]) end
        for i = 1, #blocks do
            local block = blocks[i]
            if not block.dead then FixedBlock(block) end
        end
        for i = 1, #fish do
            local swimmer = fish[i]
            if not swimmer.dead then FixedFish(swimmer, kFixed) end
        end
        for i = 1, #bullets do
            local shot = bullets[i]
            if not shot.dead then FixedBullet(shot) end
        end
        world:update(kFixed)
        DispatchContacts()
        RunFixedWaiters()
    end
    time = time + dt
    RunRoutines()
    UpdateTweens(dt)
    UpdateParticles(dt)
    for i = 1, #blocks do
        local flashes = blocks[i].flashes
        if #flashes > 0 then Live(flashes) end
    end
end

function love.run()
    math.randomseed(11)
    BuildStage()
    intervalCallback = function(code) Log("Stage: interval event " .. code) end
    Start(Fill)
    Start(Sweep)
    Start(WatchCoins)
    Start(WatchProjectiles)
    Start(TouchNowAndThen)
    return function()
        if os.getenv("PEER_MARK_FIRST_FRAME") then
            io.stderr:write("peer: first frame\n")
            io.stderr:flush()
        end
        for _ = 1, kWarmup do Frame(kFrame) end
        local started = love.timer.getTime()
        for _ = 1, kTimed do Frame(kFrame) end
        local mean = (love.timer.getTime() - started) / math.max(kTimed, 1)
        io.stderr:write(string.format("peer: %d blocks, %d fish: %.4f ms per frame over %d frames\n",
            kBlocks, kFish, mean * 1000, kTimed))
        io.stderr:write(string.format("peer: after %.1f s: %d blocks (%d destroyed, %d overflowed) "
            .. "and %d fish (%d caught, %d escaped)\n", time, counts.blocks, counts.kills,
            counts.overflows, counts.fish, counts.caught, counts.escaped))
        return 0
    end
end
