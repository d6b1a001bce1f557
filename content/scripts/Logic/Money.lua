-- The player's coins and stars, kept in the stored settings so they outlast the run and the
-- game. Screens that show them register with Money.Listen and hear every change.

local Settings = ZindleEngine.StoredSettings

Money = {}

local kCoins, kStars = "Coins", "Stars"
local listeners = {}

local function Changed()
    for _, listener in ipairs(listeners) do listener(Money.Coins(), Money.Stars()) end
end

function Money.Coins() return Settings.GetInt(kCoins, 0) end

function Money.Stars() return Settings.GetInt(kStars, 0) end

-- Adds coins and stars (either may be 0 or nil); the settings file is written now when
-- `save` is true, otherwise with the next save (at the latest as the game closes).
function Money.Add(coins, stars, save)
    coins, stars = coins or 0, stars or 0
    if coins < 0 or stars < 0 then
        Util.LogError(string.format("Money: refusing to add %d coins and %d stars", coins, stars))
        return
    end
    if coins > 0 then Settings.SetInt(kCoins, Money.Coins() + coins) end
    if stars > 0 then Settings.SetInt(kStars, Money.Stars() + stars) end
    if save then Settings.Save() end
    Changed()
end

-- Takes `coins` when there are that many and saves at once; false and nothing taken otherwise.
function Money.Spend(coins)
    if coins < 0 or Money.Coins() < coins then return false end
    Settings.SetInt(kCoins, Money.Coins() - coins)
    Settings.Save()
    Changed()
    return true
end

function Money.Save() Settings.Save() end

-- Calls fn(coins, stars) after every change; returns a function that stops it.
function Money.Listen(fn)
    listeners[#listeners + 1] = fn
    return function()
        for i, listener in ipairs(listeners) do
            if listener == fn then
                table.remove(listeners, i)
                return
            end
        end
    end
end
