-- The cannons screen: four cards, one per look of the player's cannon; a tap on a card chooses
-- that look, which is stored and kept in Game.CannonLook (a picture of the packaged resources'
-- Texture folder) for the stage to dress the cannon with. "Back" or Escape returns to the menu.

Cards = {
    LookKey = "CannonLook",
    DefaultLook = "cannon_steel",
    -- The cards in their order on screen: the sprite and the name shown under it.
    Looks = {
        { sprite = "cannon_steel", name = "Steel" },
        { sprite = "cannon_gold", name = "Gold" },
        { sprite = "cannon_coral", name = "Coral" },
        { sprite = "cannon_mint", name = "Mint" },
    },
}

local LuaHelper = Quellan.LuaHelper
local StoredSettings = ZindleEngine.StoredSettings
local kChosenFrame = Color(1, 0.85, 0.3, 1)
local kFrame = Color(0.16, 0.22, 0.4, 1)

local function LookOf(sprite)
    for _, look in ipairs(Cards.Looks) do
        if look.sprite == sprite then return look end
    end
    return nil
end

-- Takes the stored look, or the default one when none (or one no card has) is stored.
function Cards.LoadLook()
    local stored = StoredSettings.GetString(Cards.LookKey, Cards.DefaultLook)
    Game.CannonLook = LookOf(stored) and stored or Cards.DefaultLook
end

local function Show(panel)
    for i, look in ipairs(Cards.Looks) do
        local chosen = look.sprite == Game.CannonLook
        Util.Child(panel, "Look" .. i):GetComponent("ZindleEngine.UI.Image").color =
            chosen and kChosenFrame or kFrame
        Util.Child(panel, "Look" .. i .. "/Chosen"):SetActive(chosen)
    end
    Util.Child(panel, "Status"):GetComponent("ZindleEngine.UI.Text").text =
        "Your cannon: " .. LookOf(Game.CannonLook).name
end

local function Choose(panel, look)
    Game.CannonLook = look.sprite
    StoredSettings.SetString(Cards.LookKey, look.sprite)
    StoredSettings.Save()
    Screens.Effect("click")
    Util.Log("Cards: the cannon looks " .. look.name .. " (" .. look.sprite .. ")")
    Show(panel)
end

function Cards.Close()
    Screens.DropBack("CardsPanel")
    Screens.Effect("close")
    LuaHelper.GetPanelManager():ClosePanel("Cards")
    Widgets.ShowStage(true)
    Screens.Open()
end

-- The panel's script table: its behaviour calls CardsPanel.OnDestroy as it goes.
CardsPanel = {}
function CardsPanel.OnDestroy()
    Util.Log("Screens: CardsPanel closed")
end

function Cards.Open()
    local panels = LuaHelper.GetPanelManager()
    panels:CreatePanel("Cards", function(panel)
        local behaviour = Screens.Behaviour(panel)
        for i, look in ipairs(Cards.Looks) do
            behaviour:AddClick(Util.Child(panel, "Look" .. i), function() Choose(panel, look) end)
        end
        behaviour:AddClick(Util.Child(panel, "BtnBack"), Cards.Close)
        Show(panel)
        -- The screen covers the stage, whose effects would draw over it.
        Widgets.ShowStage(false)
        panels:ShowOpenEffect(panel, 1)
        Screens.PushBack("CardsPanel", Cards.Close)
        Util.Log("Screens: CardsPanel open; the cannon looks " .. LookOf(Game.CannonLook).name)
    end)
end
