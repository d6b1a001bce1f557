-- The sample stage: the stage template from the "stage" bundle, its three cannons firing on
-- their own, a touch on the player's cannon now and then, and a log of every interval event and
-- of what the projectiles do.

Stage = {
    -- How long a run without a window plays the stage before it ends.
    HeadlessSeconds = 12,
}

local Log = Quellan.Util.Log
-- Each projectile, interval event and touch: shown with --log-level debug.
local LogDebug = Quellan.Util.LogDebug
-- Game time the aim marker last showed a finger on the stage: the demo touches leave the
-- cannon to a player who aims.
local lastAim = -1

local function Cannon(root, name)
    return root.transform:Find("LaunchContainer/" .. name):GetComponent("TankController")
end

-- Watches the projectiles every physics step: a nose that turns by more than 60 degrees in one
-- step has bounced; a projectile that is gone has been removed.
local function WatchProjectiles(bullets)
    local last = {}
    while true do
        coroutine.waitforfixedupdate()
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

-- The star counter pops up and settles back on every touch.
local function PopStar(star)
    local Tween, Ease = ZindleTween.Tween, ZindleTween.Ease
    Tween.Scale(star, Vector3(1.4, 1.4, 1), 0.15):SetEase(Ease.OutBack):OnComplete(function()
        Tween.Scale(star, Vector3(1, 1, 1), 0.15):OnComplete(function()
            LogDebug("Stage: the star counter popped")
        end)
    end)
end

-- Notes every frame in which a finger is on the stage, short taps included.
local function WatchFinger(marker)
    while true do
        if marker.activeSelf then lastAim = ZindleEngine.Time.time end
        coroutine.step()
    end
end

-- Touches the player's cannon every 1.5 s, aiming at points across the field, while no finger
-- has aimed it for half a second.
local function TouchNowAndThen(main, sparks, marker)
    local targets = { Vector3(-300, 200, 0), Vector3(0, 500, 0), Vector3(300, 200, 0) }
    local i = 0
    while true do
        coroutine.wait(1.5)
        while ZindleEngine.Time.time - lastAim < 0.5 do coroutine.wait(0.1) end
        i = i % #targets + 1
        local target = main.transform:TransformPoint(targets[i])
        LogDebug(string.format("Stage: touch at (%.0f, %.0f)", targets[i].x, targets[i].y))
        main:SetOperLaunch(true, target)
        sparks:Play()
        PopStar(main.AddStar.transform)
        coroutine.wait(0.1)
        -- A finger that came down meanwhile holds the cannon now: it is not switched off.
        if not marker.activeSelf then main:SetOperLaunch(false, target) end
    end
end

local function Play(root)
    local main = root:GetComponent("MainControl")
    main:SetIntervalCallback(function(code) LogDebug("Stage: interval event " .. code) end)
    main:SetFishsCallback(function(on) LogDebug("Stage: fish wave " .. tostring(on)) end)
    main:SetMapColor("#1f3373", "#3380b3", "#1a4d4d", "#0d1a33")

    local left = Cannon(root, "CannonLeft")
    left:SetAttack(100)
    left:SetShootRate(0.9)
    left:SetRotation(-20, true)
    left.isLaunch = true
    local right = Cannon(root, "CannonRight")
    right:SetAttack(100)
    right:SetShootRate(1.1)
    right:SetDelayedLaunch(0.3)
    right:SetRotation(30)
    right:SetIsLaunchRotation(true)
    right.isLaunch = true
    Log("Stage: the cannons are firing")

    local bullets = root.transform:Find("Bullets")
    coroutine.start(WatchProjectiles, bullets)
    local sparks = root.transform:Find("EffectContainer/Sparks")
    local marker = root.transform:Find("AimSurface/AimMarker").sceneObject
    coroutine.start(WatchFinger, marker)
    coroutine.start(TouchNowAndThen, main, sparks:GetComponent("ZindleEngine.ParticleSystem"),
        marker)
    coroutine.start(function()
        coroutine.wait(2)
        Log("Stage: the backdrop scrolls to the next level")
        main:PlayUpdateMapAmi("#2a6f4f", "#6fb36f", "#b3a35a", "#5a3a2a")
    end)
end

-- Opens the stage under the scene roots' game parent.
function Stage.Open()
    local res = Quellan.LuaHelper.GetResManager()
    res:LoadTemplate("stage", "Stage", function(objs)
        local template = objs[1]
        if template == nil then
            Quellan.Util.LogError("Stage: the stage template is missing")
            return
        end
        local parent = Quellan.DefultObjectManager.getInstance().MainGameParent
        local root = ZindleEngine.Object.Instantiate(template, parent.transform)
        Log("Stage: opened " .. root.name)
        Play(root)
    end)
end
