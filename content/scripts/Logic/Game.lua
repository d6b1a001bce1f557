-- The game's entry point: the boot calls Game.OnInitOK() once the bundle manifest is loaded.

Game = {}

require "Logic/Widgets"

local function BootManager()
    local host = ZindleEngine.SceneObject.Find("GameManager")
    return host:GetComponent("Quellan.GameManager")
end

function Game.OnInitOK()
    local boot = BootManager()
    Util.Log("Game: version " .. boot:GetGameVersionName() .. " (code " .. boot:GetGameVersion() .. ")")
    Widgets.OnInitOK()
    coroutine.start(function()
        -- The loading screen stays up for a moment, as it would while the first screen loads.
        coroutine.wait(0.5)
        boot:GetLoading():CloseLoading()
        Util.Log("Game: the loading screen is closed")
        -- Without a window there is nothing more to show: end the run here.
        if Application.isBatchMode then
            coroutine.wait(Widgets.HeadlessSeconds)
            Util.Log("Game: headless run finished")
            Application.Quit()
        end
    end)
end
