-- The game's entry point: the boot calls Game.OnInitOK() once the bundle manifest is loaded.

require "Logic/Stage"
require "Logic/Widgets"
require "Logic/Stress"

Game = {}

-- Game time a headless run lasts after the loading screen closes.
Game.HeadlessSeconds = 5

local function BootManager()
    local host = ZindleEngine.SceneObject.Find("GameManager")
    return host:GetComponent("Quellan.GameManager")
end

function Game.OnInitOK()
    local boot = BootManager()
    Util.Log("Game: version " .. boot:GetGameVersionName() .. " (code " .. boot:GetGameVersion() .. ")")
    coroutine.start(function()
        -- The loading screen stays up for a moment, as it would while the first screen loads.
        coroutine.wait(0.5)
        boot:GetLoading():CloseLoading()
        Util.Log("Game: the loading screen is closed")
        Stage.Open()
        -- Without a window nobody closes the game: end the run once the stage has played and
        -- the screens have had time for a scripted visit.
        if Application.isBatchMode then
            coroutine.wait(math.max(Stage.HeadlessSeconds, Game.HeadlessSeconds,
                Widgets.HeadlessSeconds, Targets.HeadlessSeconds, Race.HeadlessSeconds,
                Stress.HeadlessSeconds))
            -- A run being played (and its result panel) holds the end.
            while Stage.Busy() do coroutine.wait(0.5) end
            Summary.Log()
            Util.Log("Game: headless run finished")
            Application.Quit()
        end
    end)
end

require "Logic/Screens"
require "Logic/Services"
require "Logic/Summary"
require "Logic/Race"
require "Logic/Motion"
