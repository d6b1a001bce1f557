-- Logic only: no window, no drawing, no sound mixing.
function love.conf(t)
    t.identity = "tovrin-peer"
    t.window = false
    t.console = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.graphics = false
    t.modules.window = false
    t.modules.image = false
    t.modules.font = false
    t.modules.joystick = false
    t.modules.keyboard = false
    t.modules.mouse = false
    t.modules.touch = false
    t.modules.video = false
end
