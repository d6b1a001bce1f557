# The engine layer's modules and the modules each one uses: the written dependency graph. Each
# module is a library target `zindle_<module>` that sees the headers of the modules it uses (and
# theirs) only, so a file including a module outside that set fails to compile;
# tests/module_includes.cmake checks every header the same way. docs/engine.md describes it.
#
# Lowest first; a module uses only modules listed before it (every one uses base, through scene
# where not named).
set(ZINDLE_MODULES base scene system net reflect tween physics resource graphics audio scenefile
                   lua ui animation skeleton sdk)
set(ZINDLE_USES_base "")
set(ZINDLE_USES_scene base)
set(ZINDLE_USES_system scene)
set(ZINDLE_USES_net base)
set(ZINDLE_USES_reflect scene)
set(ZINDLE_USES_tween scene)
set(ZINDLE_USES_physics scene reflect)
set(ZINDLE_USES_resource scene system net reflect)
set(ZINDLE_USES_graphics scene system reflect resource)
set(ZINDLE_USES_audio scene resource)
set(ZINDLE_USES_scenefile scene reflect resource)
set(ZINDLE_USES_lua scene)
set(ZINDLE_USES_ui scene system reflect tween graphics)
set(ZINDLE_USES_animation scene reflect resource graphics tween ui)
set(ZINDLE_USES_skeleton scene reflect resource graphics ui animation)
set(ZINDLE_USES_sdk scene system graphics)
