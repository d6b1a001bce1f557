-- Cannon upgrades bought with coins between runs: the player's cannon (its level and attack),
-- the side cannons (their level, attack and pace) and the double shot. The levels are stored
-- settings; Upgrades.Apply gives a run's cannons what was bought.

Upgrades = {}

local Log = Quellan.Util.Log
local LuaHelper = Quellan.LuaHelper
local Settings = ZindleEngine.StoredSettings

local kMaxCannon, kMaxForts = 10, 8

local open = false
local onClosed

local function CannonLevel() return Settings.GetInt("TankLevel", 1) end

local function FortLevel() return Settings.GetInt("FortLevel", 0) end

local function HasDouble() return Settings.GetInt("DoubleShot", 0) == 1 end

-- What each upgrade is at, what the next step costs (nil at the top) and how to take it.
local kItems = {
    {
        row = "Cannon",
        level = function() return "Level " .. CannonLevel() .. ", attack " .. 100 + 60 * (CannonLevel() - 1) end,
        price = function() return CannonLevel() < kMaxCannon and 100 * CannonLevel() or nil end,
        take = function() Settings.SetInt("TankLevel", CannonLevel() + 1) end,
        name = "the cannon",
    },
    {
        row = "Forts",
        level = function() return "Level " .. FortLevel() end,
        price = function() return FortLevel() < kMaxForts and 120 * (FortLevel() + 1) or nil end,
        take = function() Settings.SetInt("FortLevel", FortLevel() + 1) end,
        name = "the side cannons",
    },
    {
        row = "Double",
        level = function() return HasDouble() and "Two projectiles a shot" or "One projectile a shot" end,
        price = function() return not HasDouble() and 400 or nil end,
        take = function() Settings.SetInt("DoubleShot", 1) end,
        name = "the double shot",
    },
}

-- Sets the run's cannons to the bought levels; returns the player's attack.
function Upgrades.Apply(player, left, right)
    local level, forts = CannonLevel(), FortLevel()
    local attack = 100 + 60 * (level - 1)
    player.tankLevel = level
    player:SetAttack(attack)
    player.shootDouble = HasDouble()
    for _, side in ipairs({ left, right }) do
        side.fortLv = forts
        side:SetAttack(100 + 40 * forts)
    end
    left:SetShootRate(0.9 - 0.07 * forts)
    right:SetShootRate(1.1 - 0.08 * forts)
    return attack
end

local function Show(panel)
    Util.Child(panel, "Box/TxtCoins"):GetComponent("ZindleEngine.UI.Text").text = "Coins " .. Money.Coins()
    for _, item in ipairs(kItems) do
        local row = "Box/" .. item.row .. "/"
        Util.Child(panel, row .. "Level"):GetComponent("ZindleEngine.UI.Text").text = item.level()
        local price = item.price()
        local label = price == nil and "Done" or ("Buy " .. price)
        Util.Child(panel, row .. "BtnBuy" .. item.row .. "/Text"):GetComponent("ZindleEngine.UI.Text").text = label
        local can = price ~= nil and Money.Coins() >= price
        Util.Child(panel, row .. "BtnBuy" .. item.row):GetComponent("ZindleEngine.UI.Image").color =
            can and Color(0.25, 0.7, 0.35, 1) or Color(0.6, 0.6, 0.6, 1)
    end
end

local function Buy(panel, item)
    local price = item.price()
    if price == nil then return end
    if not Money.Spend(price) then
        Log(string.format("Upgrades: %d coins are too few for %s (%d)", Money.Coins(), item.name, price))
        local tips = LuaHelper.GetTipsManager()
        if tips ~= nil then tips:ShowTips("Not enough coins") end
        return
    end
    item.take()
    Settings.Save()
    Log(string.format("Upgrades: bought %s for %d coins (%s; %d coins left)", item.name, price,
        item.level(), Money.Coins()))
    Show(panel)
end

-- The panel's script table: the panel behaviour calls it as the panel goes.
UpgradesPanel = {}
function UpgradesPanel.OnDestroy() Quellan.Util.LogDebug("Upgrades: the panel is closed") end

function Upgrades.IsOpen() return open end

-- Opens the panel; `onClose` runs when it closes.
function Upgrades.Open(onClose)
    if open then return end
    open, onClosed = true, onClose
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Upgrades", function(panel)
        local behaviour = panel:AddComponent("Quellan.LuaBehaviour")
        for _, item in ipairs(kItems) do
            behaviour:AddClick(Util.Child(panel, "Box/" .. item.row .. "/BtnBuy" .. item.row), function()
                Buy(panel, item)
            end)
        end
        behaviour:AddClick(Util.Child(panel, "Box/Buttons/BtnClose"), Upgrades.Close)
        Show(panel)
        panels:ShowOpenEffect(panel, 1)
        Log("Upgrades: open with " .. Money.Coins() .. " coins")
    end)
end

function Upgrades.Close()
    if not open then return end
    open = false
    LuaHelper.GetPanelManager():ClosePanel("Upgrades")
    local done = onClosed
    onClosed = nil
    if done then done() end
end
