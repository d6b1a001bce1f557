-- Keyframe motion placed in the bundles and driven from here: the main panel's title bounces in
-- with its own clip each time the panel opens, and the player's cannon recoils through its
-- animator (states "Idle" and "Recoil", trigger "Fire") each time it fires.

Motion = {}

local Log = Quellan.Util.Log
local LogDebug = Quellan.Util.LogDebug

-- The title's clip plays by itself as the panel opens; its last event says it has landed.
local onMainPanel = Widgets.OnMainPanel
function Widgets.OnMainPanel(mainPanel)
    onMainPanel(mainPanel)
    local title = Util.Child(mainPanel, "Title"):GetComponent("ZindleEngine.Animation")
    if title == nil then
        Quellan.Util.LogError("Motion: the title has no clip")
        return
    end
    title:SetEventListener(function(name)
        if name == "OnTitleLanded" then Log("Motion: the title bounced in") end
    end)
end

-- Sets the cannon's trigger in every frame one of its projectiles appeared, until its stage is
-- gone. Projectiles join the container at its end and instance ids only grow, so only the
-- newest need a look.
local function WatchShots(bullets, animator)
    local newest = 0
    while true do
        coroutine.step()
        if IsNull(bullets) or IsNull(animator) then return end
        local top, fired = newest, false
        for i = bullets.childCount - 1, 0, -1 do
            local shot = bullets:GetChild(i)
            local id = shot:GetInstanceID()
            if id <= newest then break end
            if id > top then top = id end
            if shot.name:find("BallOper", 1, true) then fired = true end
        end
        newest = top
        if fired then animator:SetTrigger("Fire") end
    end
end

-- Drives the recoil of the stage `main`; the stage code calls it for every stage it builds.
function Motion.Attach(main)
    local animator = main.OperLaunch:GetComponent("ZindleEngine.Animator")
    if animator == nil then
        Quellan.Util.LogError("Motion: the player's cannon has no animator")
        return
    end
    animator:SetEventListener(function(name)
        if name == "OnRecoil" then LogDebug("Motion: the cannon recoiled") end
    end)
    coroutine.start(WatchShots, main.transform:Find("Bullets"), animator)
end
