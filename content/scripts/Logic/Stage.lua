-- The sample stage and the game played on it. Between runs the stage plays on its own under the
-- menu (two side cannons firing, a touch on the player's cannon now and then). Stage.Start()
-- builds a fresh stage and plays a run: levels of blocks to destroy, each one faster and
-- stronger, until a block reaches the line; then the result panel shows. The log has one line
-- per level won, run lost, reward and record sent ("Stage: ...", "Result: ...", "Services: ...").

require "Logic/Money"
require "Logic/Levels"

Stage = {
    -- How long a run without a window plays the stage before it ends.
    HeadlessSeconds = 12,
    -- Called by Stage.Quit() once the stage is back to its idle self (the menu's business).
    OnQuit = nil,
}

local Log = Quellan.Util.Log
-- Each projectile, interval event and touch: shown with --log-level debug.
local LogDebug = Quellan.Util.LogDebug
local Time = ZindleEngine.Time
local Instantiate = ZindleEngine.Object.Instantiate
local Destroy = ZindleEngine.Object.Destroy
local Settings = ZindleEngine.StoredSettings
local LuaHelper = Quellan.LuaHelper

local kEffects = { "shot", "hit", "coin", "levelup", "gameover" }
local kMusic = "Sound/BackMusic"
-- The skill: seconds it lasts, seconds until it can be used again, its firing period.
local kSkillSeconds, kSkillCooldown, kSkillRate = 5, 15, 0.08
-- Unpaused physics steps a backdrop scroll takes (two 1920-unit tiles at 8 a step, and the
-- step that ends it).
local kScrollSteps = 2 * 1920 // 8 + 1
-- A headless run stays open this long after a run ends, for the result panel.
local kResultSeconds = 45

local templates = {}
local root, main
-- The run being played; nil between runs.
local run
local runs = 0
local lastRunEnded = -1
local pendingStart = false
local lastAim = -1

local function Alive(object) return object ~= nil and not IsNull(object) end

local function Sound() return LuaHelper.GetSoundManager() end

-- Plays a stage effect when effects are on; `key` throttled to one every `gap` seconds.
local lastPlayed = {}
local function Effect(key, gap)
    local now = Time.unscaledTime
    if gap and lastPlayed[key] and now - lastPlayed[key] < gap then return end
    lastPlayed[key] = now
    local sound = Sound()
    if sound ~= nil and sound:CanPlaySoundEffect() then sound:PlaySound(key) end
end

function Stage.AdvertPlaying()
    local videos = RewardedVideoMgr.getInstance()
    return videos ~= nil and videos.isAdPlaying
end

local function Cannon(name)
    return root.transform:Find("LaunchContainer/" .. name):GetComponent("TankController")
end

local function Tip(text)
    local tips = LuaHelper.GetTipsManager()
    if tips ~= nil then tips:ShowTips(text) end
end

-- Watches the projectiles every physics step: a nose that turns by more than 60 degrees in one
-- step has bounced; a projectile that is gone has been removed.
local function WatchProjectiles(owner, bullets)
    local last = {}
    while Alive(owner) do
        coroutine.waitforfixedupdate()
        if not Alive(owner) then return end
        local now = {}
        for i = 0, bullets.childCount - 1 do
            local t = bullets:GetChild(i)
            local id = t:GetInstanceID()
            local up, pos = t.up, t.localPosition
            local before = last[id]
            if before and before.up.x * up.x + before.up.y * up.y < 0.5 then
                LogDebug(string.format("Stage: projectile %d bounced at (%.0f, %.0f)", id, pos.x, pos.y))
            end
            now[id] = { up = up, pos = pos }
        end
        for id, seen in pairs(last) do
            if not now[id] then
                local where = seen.pos.y < -880 and "at the bottom wall" or "in flight"
                LogDebug(string.format("Stage: projectile %d removed %s (%.0f, %.0f)", id, where,
                    seen.pos.x, seen.pos.y))
            end
        end
        last = now
    end
end

-- Notes every frame in which a finger is on the stage, short taps included.
local function WatchFinger(owner, marker)
    while Alive(owner) do
        if marker.activeSelf then lastAim = Time.time end
        coroutine.step()
    end
end

-- The star counter pops up and settles back on every demo touch.
local function PopStar(star)
    local Tween, Ease = ZindleTween.Tween, ZindleTween.Ease
    Tween.Scale(star, Vector3(1.4, 1.4, 1), 0.15):SetEase(Ease.OutBack):OnComplete(function()
        Tween.Scale(star, Vector3(1, 1, 1), 0.15):OnComplete(function()
            LogDebug("Stage: the star counter popped")
        end)
    end)
end

-- Between runs: touches the player's cannon every 1.5 s, aiming at points across the field,
-- while no finger has aimed it for half a second and the stage is not paused (a stopped stress
-- run leaves it paused, with nothing more to come).
local function TouchNowAndThen(owner, sparks, marker)
    local targets = { Vector3(-300, 200, 0), Vector3(0, 500, 0), Vector3(300, 200, 0) }
    local i = 0
    while true do
        coroutine.wait(1.5)
        if not Alive(owner) or run ~= nil then return end
        while Time.time - lastAim < 0.5 or main.IsSuspendGame do
            coroutine.wait(0.1)
            if not Alive(owner) then return end
        end
        if not Alive(owner) or run ~= nil then return end
        i = i % #targets + 1
        local target = main.transform:TransformPoint(targets[i])
        LogDebug(string.format("Stage: touch at (%.0f, %.0f)", targets[i].x, targets[i].y))
        main:SetOperLaunch(true, target)
        sparks:Play()
        PopStar(main.AddStar.transform)
        coroutine.wait(0.1)
        if not Alive(owner) then return end
        -- A finger that came down meanwhile holds the cannon now: it is not switched off.
        if not marker.activeSelf then main:SetOperLaunch(false, target) end
    end
end

-- The side cannons as the stage's own demo has them; a run gives them the bought levels.
local function SideCannons()
    local left = Cannon("CannonLeft")
    left:SetAttack(100)
    left:SetShootRate(0.9)
    left:SetRotation(-20, true)
    left.isLaunch = true
    local right = Cannon("CannonRight")
    right:SetAttack(100)
    right:SetShootRate(1.1)
    right:SetDelayedLaunch(0.3)
    right:SetRotation(30)
    right:SetIsLaunchRotation(true)
    right.isLaunch = true
    return left, right
end

-- A fresh stage under the scene roots' game parent, with its spawn clock and explosions.
local function Build()
    if Alive(root) then Destroy(root) end
    local parent = Quellan.DefultObjectManager.getInstance().MainGameParent
    root = Instantiate(templates.Stage, parent.transform)
    main = root:GetComponent("MainControl")
    local control = main.EnemyContainer.sceneObject:AddComponent("EnemyControl")
    control.BoomEffect = templates.Boom
    coroutine.start(WatchProjectiles, root, root.transform:Find("Bullets"))
    local marker = root.transform:Find("AimSurface/AimMarker").sceneObject
    coroutine.start(WatchFinger, root, marker)
    if Motion then Motion.Attach(main) end
    return control, marker
end

-- The stage between runs.
local function BuildIdle()
    local _, marker = Build()
    main:SetIntervalCallback(function(code) LogDebug("Stage: interval event " .. code) end)
    main:SetFishsCallback(function(on) LogDebug("Stage: fish wave " .. tostring(on)) end)
    main:SetMapColor(Levels.MapColors(1))
    SideCannons()
    -- The demo's touches take out whatever they hit (the stress run holds its targets here).
    main.OperLaunch:GetComponent("TankController"):SetAttack(700)
    local sparks = root.transform:Find("EffectContainer/Sparks")
    coroutine.start(TouchNowAndThen, root, sparks:GetComponent("ZindleEngine.ParticleSystem"), marker)
end

-- Counts the coins and stars that reach their counters, each once (a fish's coins vanish as
-- they land, a block's fade out after landing), adds them to the money and shows the totals.
local function WatchMoney(owner, game)
    local effects = main.EffectContainer
    local coinLabel = main.TxtMoney:GetComponent("ZindleEngine.UI.Text")
    local starLabel = main.AddStar:GetComponent("ZindleEngine.UI.Text")
    local seen, shownCoins, shownStars = {}, -1, -1
    while Alive(owner) do
        local coinAt, starAt = main:GetCoinPos(), main:GetAddStarPos()
        local still, coins, stars = {}, 0, 0
        for i = 0, effects.childCount - 1 do
            local t = effects:GetChild(i)
            local name = t.name
            local isCoin, isStar = name == "Coin", name == "Star"
            if isCoin or isStar then
                local id = t:GetInstanceID()
                local entry = seen[id] or { star = isStar }
                local at, to = t.position, isStar and starAt or coinAt
                if not entry.landed and math.abs(at.x - to.x) < 1 and math.abs(at.y - to.y) < 1 then
                    entry.landed = true
                    if isStar then stars = stars + 1 else coins = coins + 1 end
                end
                still[id] = entry
            end
        end
        for id, entry in pairs(seen) do
            if not still[id] and not entry.landed then
                if entry.star then stars = stars + 1 else coins = coins + 1 end
            end
        end
        seen = still
        if coins + stars > 0 then
            Money.Add(coins, stars)
            game.Landed(coins, stars)
            Effect("coin", 0.06)
        end
        if Money.Coins() ~= shownCoins then
            shownCoins = Money.Coins()
            coinLabel.text = tostring(shownCoins)
        end
        if Money.Stars() ~= shownStars then
            shownStars = Money.Stars()
            starLabel.text = tostring(shownStars)
        end
        coroutine.step()
    end
end

-- The level, the blocks destroyed of its goal, and the skill's state on the heads-up display.
local function ShowHud(hud)
    local rules = Levels.Get(run.level)
    hud.level.text = string.format("Level %d   %d/%d", run.level, run.destroyed, rules.goal)
end

local function SkillFor(level) return math.min(3, 1 + (level - 1) // 2) end

-- The player's cannon fires the level's skill projectile on its own for kSkillSeconds: toward
-- the finger while one aims, sweeping the field otherwise.
local function UseSkill(cannon, marker, hud)
    if run == nil or run.over or main.IsSuspendGame or Time.time < run.skillReady then return end
    local owner, mine = root, run
    local skill = SkillFor(run.level)
    run.skillReady = Time.time + kSkillSeconds + kSkillCooldown
    Effect("levelup")
    Log(string.format("Stage: skill %d for %d s", skill, kSkillSeconds))
    cannon.isOper = false
    cannon.SkillId = skill
    cannon:SetShootRate(kSkillRate)
    cannon:SetAttack(run.attack * 2)
    cannon.isLaunch = true
    coroutine.start(function()
        local ends, sweep, step = Time.time + kSkillSeconds, 0, 2
        while Time.time < ends and Alive(owner) and run == mine and not mine.over do
            -- A pause holds the skill's clock.
            if main.IsSuspendGame or Stage.AdvertPlaying() then ends = ends + Time.deltaTime end
            local angle = sweep
            if marker.activeSelf then
                local to = marker.transform.position - cannon.transform.position
                angle = math.deg(math.atan(-to.x, to.y))
            else
                if math.abs(sweep + step) > 60 then step = -step end
                sweep = sweep + step
            end
            cannon:SetRotation(angle)
            cannon.isLaunch = true
            coroutine.step()
        end
        if not Alive(owner) then return end
        cannon.isOper = true
        cannon.SkillId = 0
        cannon:SetRotation(0)
        cannon:SetShootRate(0.1)
        cannon:SetAttack(mine.attack)
        cannon.isLaunch = marker.activeSelf
        LogDebug("Stage: the skill is over")
    end)
    ShowHud(hud)
end

local function ShowSkill(hud)
    local left = run.skillReady - Time.time
    local ready = left <= 0 and not run.over
    local text = ready and "Skill" or (run.over and "" or string.format("%ds", math.ceil(left)))
    if text == hud.shownSkill then return end
    hud.shownSkill = text
    hud.skillText.text = text
    hud.skillImage.color = ready and Color(0.95, 0.55, 0.15, 1) or Color(0.45, 0.45, 0.5, 1)
end

-- The player's second projectile of a double shot, a few degrees beside the first.
local function Twin(cannon, attack)
    local twin = cannon:GetBulletGO()
    twin:SetActive(true)
    local up = cannon.transform.up
    local a = math.rad(7)
    local x, y = up.x * math.cos(a) - up.y * math.sin(a), up.x * math.sin(a) + up.y * math.cos(a)
    twin:GetComponent("ZindleEngine.Rigidbody2D"):AddForce(Vector2(3 * x, 3 * y))
    twin.transform.rotation = cannon.transform.rotation
    twin:GetComponent("Bullet"):SetAttack(attack)
end

-- Applies Game.CannonLook (a picture of the packaged resources' Texture folder, or a path
-- there) to the player's cannon.
local function ApplyLook(cannon)
    local look = Game and Game.CannonLook
    if look == nil or look == "" then return end
    local sprite = ZindleEngine.Resources.Load(look:find("/") and look or ("Texture/" .. look), "Sprite")
    if sprite == nil then
        Util.LogWarning("Stage: the cannon look " .. look .. " is not a picture")
        return
    end
    cannon:GetComponent("ZindleEngine.UI.Image").sprite = sprite
    LogDebug("Stage: the player's cannon looks like " .. look)
end

local EndRun

local function LevelUp(hud)
    local won = run.level
    local seconds = Time.time - run.levelStarted
    Log(string.format("Stage: level %d won (%d blocks, score %d, %.1f s)", won, run.destroyed,
        run.score, seconds))
    Services.StageEnded(won, run.score, seconds, true)
    run.level = won + 1
    run.destroyed = 0
    run.levelStarted = Time.time
    main:ShowUpLevelEffect(true)
    -- The backdrop moves up to the new level's colours; one that is still scrolling finishes
    -- first (ending it early would leave the screen without a tile).
    run.pendingScroll = run.level
    run.targets.Hold(2)
    Effect("levelup")
    Tip(string.format("Level %d!", run.level))
    ShowHud(hud)
end

-- Every physics step of the run: the backdrop scroll's bookkeeping (it stands still while the
-- stage is suspended, as the scroll does).
local function WatchScroll(owner, mine)
    local left = 0
    while Alive(owner) and run == mine do
        coroutine.waitforfixedupdate()
        if not main.IsSuspendGame and not Stage.AdvertPlaying() then
            if left > 0 then left = left - 1 end
            if left == 0 and mine.pendingScroll then
                main:PlayUpdateMapAmi(Levels.ScrollColors(mine.pendingScroll))
                LogDebug("Stage: the backdrop scrolls to level " .. mine.pendingScroll)
                mine.pendingScroll = nil
                left = kScrollSteps
            end
        end
    end
end

function Stage.IsRunning() return run ~= nil and not run.over end

-- True while a headless run should stay open: a run is on, a video plays, or a run ended a
-- moment ago and its result panel is up.
function Stage.Busy()
    return Stage.IsRunning() or Stage.AdvertPlaying()
        or (lastRunEnded >= 0 and Time.time - lastRunEnded < kResultSeconds)
end

local function Begin()
    local control, marker = Build()
    runs = runs + 1
    local rules = Levels.Get(1)
    local now = Time.time
    run = { id = runs, level = 1, destroyed = 0, score = 0, coins = 0, stars = 0, started = now,
        levelStarted = now, skillReady = now }
    local mine = run
    main:SetMapColor(Levels.MapColors(1))
    local hudObject = Instantiate(templates.Hud, main.TopContainer)
    local hud = {
        level = hudObject.transform:Find("TxtLevel"):GetComponent("ZindleEngine.UI.Text"),
        skillText = hudObject.transform:Find("BtnSkill/Text"):GetComponent("ZindleEngine.UI.Text"),
        skillImage = hudObject.transform:Find("BtnSkill"):GetComponent("ZindleEngine.UI.Image"),
    }
    control.CordonComp = hudObject.transform:Find("Cordon").sceneObject

    local player = main.OperLaunch:GetComponent("TankController")
    player.SkillButtleModel1 = templates.BallSkill1
    player.SkillButtleModel2 = templates.BallSkill2
    player.SkillButtleModel3 = templates.BallSkill3
    local left, right = SideCannons()
    run.attack = Upgrades.Apply(player, left, right)
    ApplyLook(player)
    hudObject.transform:Find("BtnSkill"):GetComponent("ZindleEngine.UI.Button").onClick:AddListener(function()
        UseSkill(player, marker, hud)
    end)

    local bullets = root.transform:Find("Bullets")
    main:SetIntervalCallback(function(code)
        LogDebug("Stage: interval event " .. code)
        if mine.over then return end
        if code == 1 then
            mine.targets.Special()
            Tip("A golden fish! Eleven hits catch it")
        elseif code == 6 then
            mine.targets.Big()
        elseif code == 4 and bullets.childCount > 0 then
            local last = bullets:GetChild(bullets.childCount - 1)
            if last.name ~= "Ball" then
                Effect("shot", 0.1)
                if player.shootDouble and last.name == "BallOper" then Twin(player, mine.attack) end
            end
        end
    end)
    main:SetFishsCallback(function(on)
        if mine.over then return end
        mine.targets.Wave(on)
        if on then Tip("A fish wave!") end
    end)

    local game = {}
    function game.Rules() return Levels.Get(mine.level) end
    function game.Destroyed(points)
        if mine.over then return end
        Effect("hit", 0.05)
        mine.destroyed = mine.destroyed + 1
        mine.score = mine.score + points
        if mine.destroyed >= Levels.Get(mine.level).goal then LevelUp(hud) else ShowHud(hud) end
    end
    function game.Caught(points, what)
        if mine.over then return end
        Effect("hit", 0.05)
        mine.score = mine.score + points
        LogDebug("Stage: caught a " .. what)
    end
    function game.Coins(n)
        Money.Add(n, 0)
        mine.coins = mine.coins + n
        Effect("coin", 0.06)
    end
    function game.Landed(coins, stars)
        if run ~= mine then return end
        mine.coins = mine.coins + coins
        mine.stars = mine.stars + stars
    end
    function game.Overflow() EndRun(mine) end
    run.targets = Targets.Begin(main, game)

    coroutine.start(WatchMoney, root, game)
    coroutine.start(WatchScroll, root, mine)
    coroutine.start(function()
        while Alive(hudObject) and run == mine do
            -- The recharge stands still with the stage.
            if main.IsSuspendGame and not mine.over or Stage.AdvertPlaying() then
                mine.skillReady = mine.skillReady + Time.deltaTime
            end
            ShowSkill(hud)
            coroutine.step()
        end
    end)
    ShowHud(hud)
    local sound = Sound()
    if sound ~= nil then sound:PlayBacksound(kMusic, sound:CanPlayBackSound()) end
    Log(string.format("Stage: run %d started at level 1 (goal %d blocks, %d coins, %d stars)",
        mine.id, rules.goal, Money.Coins(), Money.Stars()))
end

-- The run ends: the stage stands still, the score and the money are kept, the records go out
-- and the result panel opens.
EndRun = function(mine, quitting)
    if mine.over then return end
    mine.over = true
    main.IsSuspendGame = true
    main:SetOperLaunch(false, Vector3(0, 0, 0))
    -- Nothing is hit once the run is over: the cannons stop and their shots in flight go.
    Cannon("CannonLeft").isLaunch = false
    Cannon("CannonRight").isLaunch = false
    local bullets = root.transform:Find("Bullets")
    for i = bullets.childCount - 1, 0, -1 do Destroy(bullets:GetChild(i).sceneObject) end
    local seconds = Time.time - mine.started
    local best = math.max(Settings.GetInt("BestScore", 0), mine.score)
    Settings.SetInt("BestScore", best)
    Money.Save()
    lastRunEnded = Time.time
    Services.StageEnded(mine.level, mine.score, Time.time - mine.levelStarted, false)
    -- A run left for the menu is not a finished game: its best goes out with the next loss.
    if not quitting then Services.SubmitScore(best, mine.level) end
    Log(string.format("Stage: run %d %s at level %d (score %d, %d coins, %d stars, best %d, %.1f s)",
        mine.id, quitting and "left" or "lost", mine.level, mine.score, mine.coins, mine.stars,
        best, seconds))
    if quitting then return end
    Effect("gameover")
    local sound = Sound()
    if sound ~= nil then sound:PauseBacksound() end
    Result.Open({ level = mine.level, score = mine.score, coins = mine.coins, best = best })
end

-- Begins a run on a fresh stage; the stress run, when on, keeps the stage instead.
function Stage.Start()
    if Stress.TakesTheStage() then
        Log("Stage: the stress run holds the stage")
        return
    end
    if Stage.IsRunning() then return end
    if templates.Stage == nil or not templates.ready then
        pendingStart = true
        return
    end
    Result.Close()
    Upgrades.Close()
    Begin()
end

-- Pauses or resumes the run.
function Stage.Pause(on)
    if not Stage.IsRunning() then return end
    main.IsSuspendGame = on
    if on then main:SetOperLaunch(false, Vector3(0, 0, 0)) end
    Log("Stage: " .. (on and "paused" or "resumed"))
end

-- Back to the menu: a run in play ends (its records go out), the stage is torn down and built
-- again idle, and Stage.OnQuit is told.
function Stage.Quit()
    if Stage.IsRunning() then EndRun(run, true) end
    run = nil
    Result.Close()
    Upgrades.Close()
    if templates.ready then BuildIdle() end
    local sound = Sound()
    if sound ~= nil then sound:PlayBacksound(kMusic, sound:CanPlayBackSound()) end
    Log("Stage: back to the menu")
    if Stage.OnQuit then Stage.OnQuit() end
end

-- Opens the idle stage once its templates are loaded.
function Stage.Open()
    local names = { "Stage", "Hud", "Boom", "BallSkill1", "BallSkill2", "BallSkill3" }
    Targets.LoadTemplates(names, templates, function()
        if templates.Stage == nil then return end
        Targets.Load(function()
            templates.ready = true
            Sound():AsyLoadAudioClip(kEffects, function() LogDebug("Stage: effects loaded") end)
            BuildIdle()
            Log("Stage: opened " .. root.name .. "; " .. Money.Coins() .. " coins, " .. Money.Stars() ..
                " stars, best score " .. Settings.GetInt("BestScore", 0))
            if pendingStart then
                pendingStart = false
                Stage.Start()
            end
        end)
    end, "Stage")
end

require "Logic/Targets"
require "Logic/Result"
require "Logic/Upgrades"
