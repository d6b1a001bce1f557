-- The engine's widgets page, opened from the settings panel's "Widgets" button: role cards
-- pulled out of their row and dropped on two targets, the ring and slider-handle meshes, a
-- gradient, a skewed image and the drawing-order corner, with a floating tip as a card lands.
-- The components work by themselves; this script opens and closes the page and says in the log
-- what the player did with the cards.

Widgets = {}
-- How long a headless run shows the widgets before it ends, seconds of game time.
Widgets.HeadlessSeconds = 4

local SceneObject = ZindleEngine.SceneObject
-- The panel waits inactive under an active holder, where Find can reach it.
local kHolder = "Widgets"
local kPanel = "Widgets/WidgetsPanel"

local LuaHelper = Quellan.LuaHelper
local spritesMade = false
local backHooked = false

local function TipsManager()
    return Quellan.LuaHelper.GetTipsManager()
end

function Widgets.ShowTip(text)
    local tips = TipsManager()
    if tips ~= nil then tips:ShowTips(text) end
end

-- Reports each change of the drag: a floating copy appears, a target lights up, a target
-- receives a picture, the copy goes.
local function WatchCards(panel)
    local targets = {}
    for area = 1, 2 do
        local target = SceneObject.Find(kPanel .. "/Targets/" .. area .. "/Target")
        local picture = SceneObject.Find(kPanel .. "/Targets/" .. area .. "/Target/Picture")
        targets[area] = {
            container = target:GetComponent("ZindleEngine.UI.Image"),
            picture = picture:GetComponent("ZindleEngine.UI.Image"),
        }
    end
    local dragging, lit, filled = false, {}, {}
    while panel.activeInHierarchy do
        local copy = SceneObject.Find(kPanel .. "/RoleCard")
        if (copy ~= nil) ~= dragging then
            dragging = copy ~= nil
            Util.Log(dragging and "Widgets: a card is pulled out of the row"
                or "Widgets: the dragged card is let go")
        end
        for area, target in ipairs(targets) do
            -- The target's yellow highlight: blue nearly gone.
            local isLit = target.container.color.b < 0.1
            if isLit ~= (lit[area] or false) then
                lit[area] = isLit
                Util.Log("Widgets: target " .. area .. (isLit and " lights up" or " is dark again"))
            end
            local shown = target.picture.overrideSprite
            if shown ~= nil and not filled[area] then
                filled[area] = true
                Util.Log("Widgets: target " .. area .. " shows the card's picture " .. shown.name)
                Widgets.ShowTip("Card placed on target " .. area)
            end
        end
        coroutine.step()
    end
end

-- The stage's canvas draws over the panel's (it is an overlay, the panel is seen through the UI
-- camera so that sprites can sort with it); the stage plays on unseen while the panel is open.
function Widgets.ShowStage(shown)
    local parent = Quellan.DefultObjectManager.getInstance().MainGameParent
    if parent == nil then return end
    for i = 0, parent.transform.childCount - 1 do
        local canvas = parent.transform:GetChild(i):GetComponent("ZindleEngine.UI.Canvas")
        if canvas ~= nil then canvas.enabled = shown end
    end
end

function Widgets.OpenCardPanel()
    local holder = SceneObject.Find(kHolder)
    local panel = holder and holder.transform:Find("WidgetsPanel")
    if panel == nil then
        Util.LogError("Widgets: the scene has no " .. kPanel)
        return
    end
    panel = panel.sceneObject
    panel:SetActive(true)
    Widgets.ShowStage(false)
    if not spritesMade then
        -- The sprites of the drawing-order corner come from a packaged template: their material
        -- is a packaged asset, which the start scene cannot name.
        spritesMade = true
        local sprites = ZindleEngine.Resources.Load("WidgetsDemo/QueueSprites", "Template")
        if sprites ~= nil then ZindleEngine.Object.Instantiate(sprites, panel.transform, false) end
    end
    if not backHooked then
        backHooked = true
        panel:AddComponent("Quellan.LuaBehaviour"):AddClick(Util.Child(panel, "BtnBack"), function()
            Widgets.CloseCardPanel(panel)
        end)
    end
    Screens.PushBack("WidgetsPanel", function() Widgets.CloseCardPanel(panel) end)
    Util.Log("Widgets: the card panel is open")
    Util.Log("Screens: WidgetsPanel open")
    coroutine.start(function() WatchCards(panel) end)
end

-- Back where the page was opened from: the menu with the settings panel over it.
function Widgets.CloseCardPanel(panel)
    Screens.DropBack("WidgetsPanel")
    panel:SetActive(false)
    Widgets.ShowStage(true)
    Util.Log("Widgets: the card panel is closed")
    Screens.Open()
    Settings.Open()
end

-- The screens call it with each main panel they open, after hooking its buttons; other scripts
-- chain their own steps for the panel onto it.
function Widgets.OnMainPanel(mainPanel)
end
