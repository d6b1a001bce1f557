// The tween module: the eases, loop kinds, path kinds and rotate modes, the static entry points
// that start tweens (`Tween`), the handle each returns (`Tweener`) and sequences (`Sequence`).
// Durations are seconds; a callback given to OnComplete is held by its tween and dropped with it.

#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Graphic.h"
#include "script/bindings/EnumArgument.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::TweenHandle;

// Looked up on every call instead of being captured, so an entry point always starts its tween in
// the engine that is current at that moment, and the registered lambdas hold no pointer to a
// system.
zindle::TweenSystem& Tweens() {
    return zindle::TweenSystem::Of(zindle::Engine::Current());
}

// Gives scripts the numeric values of the C++ enumerators under readable names. Scripts pass these
// numbers back as plain ints, and the converters below turn them into enumerators again.
void RegisterTweenEnums(ScriptHost& host) {
    std::vector<std::pair<std::string, std::int64_t>> eases;
    // Names and values both come from kAllEases, so an ease added to that table reaches scripts
    // without a change here.
    for (zindle::Ease ease : zindle::kAllEases) {
        eases.emplace_back(zindle::EaseName(ease), static_cast<std::int64_t>(ease));
    }
    using zindle::LoopType;
    using zindle::PathType;
    using zindle::RotateMode;
    // The other three enums are listed by hand. Adding an enumerator means extending its list and
    // also the literal count in the matching converter below.
    host.Module(zindle::lua::kTweenModule)
        .Declare()
        .Enum("Ease", eases)
        .Enum("LoopType", {{"Restart", static_cast<std::int64_t>(LoopType::Restart)},
                           {"Yoyo", static_cast<std::int64_t>(LoopType::Yoyo)},
                           {"Incremental", static_cast<std::int64_t>(LoopType::Incremental)}})
        .Enum("PathType", {{"Linear", static_cast<std::int64_t>(PathType::Linear)},
                           {"CatmullRom", static_cast<std::int64_t>(PathType::CatmullRom)}})
        .Enum("RotateMode",
              {{"Fast", static_cast<std::int64_t>(RotateMode::Fast)},
               {"FastBeyond360", static_cast<std::int64_t>(RotateMode::FastBeyond360)},
               {"WorldAxisAdd", static_cast<std::int64_t>(RotateMode::WorldAxisAdd)},
               {"LocalAxisAdd", static_cast<std::int64_t>(RotateMode::LocalAxisAdd)}});
}

// The bound is the size of kAllEases, the same table the script enum is built from, so the two
// stay in step. The cast is needed because size() is unsigned and the parameter is an int.
zindle::Ease EaseOf(int value) {
    return EnumArgument<zindle::Ease>(value, static_cast<int>(zindle::kAllEases.size()), "ease");
}
// The 3 stands for Restart, Yoyo and Incremental as listed in RegisterTweenEnums.
zindle::LoopType LoopTypeOf(int value) {
    return EnumArgument<zindle::LoopType>(value, 3, "loop type");
}
// The 2 stands for Linear and CatmullRom.
zindle::PathType PathTypeOf(int value) {
    return EnumArgument<zindle::PathType>(value, 2, "path type");
}
// The 4 stands for Fast, FastBeyond360, WorldAxisAdd and LocalAxisAdd.
zindle::RotateMode RotateModeOf(int value) {
    return EnumArgument<zindle::RotateMode>(value, 4, "rotate mode");
}

// Adapts a script function to the plain callback type of the tween system. The closure captures
// its own copy, so the function stays referenced for as long as the tween keeps the closure.
std::function<void()> Callback(zindle::lua::ScriptFunction callback) {
    return [callback] { callback.Call(); };
}

// Several names are registered more than once, with overloads that differ in the number or type of
// arguments. The short forms of SetLoops, SetRelative, Kill and Duration need lambdas because a
// member pointer does not carry default arguments, so binding the pointer alone would oblige
// scripts to pass every argument.
void RegisterTweener(ScriptHost& host) {
    host.Module(zindle::lua::kTweenModule)
        .Class<TweenHandle>("Tweener")
        .Method("SetEase",
                [](const TweenHandle& tween, int ease) { return tween.SetEase(EaseOf(ease)); })
        .Method("SetEase", [](const TweenHandle& tween, int ease,
                              float overshoot) { return tween.SetEase(EaseOf(ease), overshoot); })
        .Method("SetEase",
                [](const TweenHandle& tween, zindle::lua::ScriptFunction curve) {
                    // The script function acts as the easing curve: it receives t and must return
                    // a number, which CallFor reads as a float. It runs whenever the tween
                    // evaluates its ease, so it should be cheap.
                    return tween.SetEase([curve](float t) { return curve.CallFor<float>(t); });
                })
        .Method("SetDelay", &TweenHandle::SetDelay)
        .Method("SetLoops",
                [](const TweenHandle& tween, int loops) { return tween.SetLoops(loops); })
        .Method("SetLoops", [](const TweenHandle& tween, int loops,
                               int type) { return tween.SetLoops(loops, LoopTypeOf(type)); })
        .Method("SetRelative", [](const TweenHandle& tween) { return tween.SetRelative(); })
        .Method("SetRelative", &TweenHandle::SetRelative)
        .Method("From", &TweenHandle::From)
        .Method("SetUpdate", &TweenHandle::SetUpdate)
        .Method("SetTarget", &TweenHandle::SetTarget)
        .Method("OnComplete",
                [](const TweenHandle& tween, zindle::lua::ScriptFunction callback) {
                    return tween.OnComplete(Callback(callback));
                })
        .Method("Pause", &TweenHandle::Pause)
        .Method("Play", &TweenHandle::Play)
        .Method("Complete", &TweenHandle::Complete)
        .Method("Kill", [](const TweenHandle& tween) { tween.Kill(); })
        .Method("Kill", &TweenHandle::Kill)
        .Method("Duration", [](const TweenHandle& tween) { return tween.Duration(); })
        .Method("Duration", &TweenHandle::Duration)
        .Method("Elapsed", &TweenHandle::Elapsed)
        .ReadOnly("isActive", &TweenHandle::IsActive)
        .ReadOnly("isPlaying", &TweenHandle::IsPlaying);
}

// Whatever is not repeated here, such as SetEase, Pause, Kill and isActive, is reached through the
// Tweener base. A setting added to Tweener that should keep a chain on the sequence needs an entry
// here as well.
void RegisterSequence(ScriptHost& host) {
    using zindle::SequenceHandle;
    host.Module(zindle::lua::kTweenModule)
        .Class<SequenceHandle>("Sequence")
        .Base<TweenHandle>()
        .Method("Append", &SequenceHandle::Append)
        .Method("Join", &SequenceHandle::Join)
        .Method("Insert", &SequenceHandle::Insert)
        .Method("AppendInterval", &SequenceHandle::AppendInterval)
        .Method("AppendCallback",
                [](const SequenceHandle& sequence, zindle::lua::ScriptFunction callback) {
                    return sequence.AppendCallback(Callback(callback));
                })
        .Method("InsertCallback",
                [](const SequenceHandle& sequence, float seconds,
                   zindle::lua::ScriptFunction callback) {
                    // The time is passed on as given, and the callback gets the same wrapping as
                    // in AppendCallback, so it too is called without arguments.
                    return sequence.InsertCallback(seconds, Callback(callback));
                })
        // The settings a sequence shares with tweens, answering the sequence for chaining.
        .Method("SetDelay", &SequenceHandle::SetDelay)
        .Method("SetLoops",
                [](const SequenceHandle& sequence, int loops) { return sequence.SetLoops(loops); })
        .Method("SetLoops", [](const SequenceHandle& sequence, int loops,
                               int type) { return sequence.SetLoops(loops, LoopTypeOf(type)); })
        .Method("SetUpdate", &SequenceHandle::SetUpdate)
        .Method("SetTarget", &SequenceHandle::SetTarget)
        .Method("OnComplete",
                [](const SequenceHandle& sequence, zindle::lua::ScriptFunction callback) {
                    return sequence.OnComplete(Callback(callback));
                });
}

// Takes the builder by reference so that these methods land on the same "Tween" class as those of
// the other helpers. They are static: the TweenSystem type only carries the name, and the system
// itself comes from Tweens().
void RegisterMoves(zindle::lua::ClassBuilder<zindle::TweenSystem>& tween) {
    using zindle::Transform;
    tween
        .StaticMethod("MoveLocal",
                      [](Transform& transform, glm::vec3 to, float duration) {
                          return Tweens().MoveLocal(transform, to, duration);
                      })
        .StaticMethod("Move",
                      [](Transform& transform, glm::vec3 to, float duration) {
                          // World space goes by the plain name for scripts, while the C++ side
                          // spells it out; "MoveLocal" is the variant relative to the parent.
                          return Tweens().MoveWorld(transform, to, duration);
                      })
        .StaticMethod("MoveLocalX",
                      [](Transform& transform, float to, float duration) {
                          return Tweens().MoveLocalX(transform, to, duration);
                      })
        .StaticMethod("MoveLocalY",
                      [](Transform& transform, float to, float duration) {
                          // In MoveAxis the second argument is the axis, 0 for x and 1 for y, and
                          // the last one selects local space. MoveLocalY(t, 5, 2) thus becomes
                          // MoveAxis(t, 1, 5, 2, true), whereas MoveY with the same arguments ends
                          // in false.
                          return Tweens().MoveAxis(transform, 1, to, duration, true);
                      })
        .StaticMethod("MoveX",
                      [](Transform& transform, float to, float duration) {
                          return Tweens().MoveAxis(transform, 0, to, duration, false);
                      })
        .StaticMethod("MoveY",
                      [](Transform& transform, float to, float duration) {
                          return Tweens().MoveAxis(transform, 1, to, duration, false);
                      })
        .StaticMethod("Scale", [](Transform& transform, glm::vec3 to, float duration) {
            return Tweens().ScaleLocal(transform, to, duration);
        });
}

// Rotations and paths exist in a world and a local form with otherwise equal overloads, so one
// loop body registers both.
void RegisterTurnsAndPaths(zindle::lua::ClassBuilder<zindle::TweenSystem>& tween) {
    using zindle::Transform;
    using Points = std::vector<glm::vec3>;
    // The first pass registers "Rotate" and "Path", the second "RotateLocal" and "PathLocal". The
    // lambdas capture "local" by value because they are called long after the loop variable is
    // gone.
    for (const bool local : {false, true}) {
        const std::string rotate = local ? "RotateLocal" : "Rotate";
        const std::string path = local ? "PathLocal" : "Path";
        tween
            .StaticMethod(rotate,
                          [local](Transform& transform, glm::vec3 to, float duration) {
                              // Without a mode argument the rotation is Fast.
                              return Tweens().Rotate(transform, to, duration,
                                                     zindle::RotateMode::Fast, local);
                          })
            .StaticMethod(rotate,
                          [local](Transform& transform, glm::vec3 to, float duration, int mode) {
                              return Tweens().Rotate(transform, to, duration, RotateModeOf(mode),
                                                     local);
                          })
            .StaticMethod(path,
                          [local](Transform& transform, Points points, float duration) {
                              // The points arrive by value, so the vector is this call's own and
                              // can be moved on without a copy. A path without a type is Linear.
                              return Tweens().Path(transform, std::move(points), duration,
                                                   zindle::PathType::Linear, local);
                          })
            .StaticMethod(path,
                          [local](Transform& transform, Points points, float duration, int type) {
                              return Tweens().Path(transform, std::move(points), duration,
                                                   PathTypeOf(type), local);
                          })
            .StaticMethod(path, [local](Transform& transform, Points points, float duration,
                                        int type, bool orient) {
                // Only this longest form takes "orient"; the shorter ones leave it to the default
                // of Path.
                return Tweens().Path(transform, std::move(points), duration, PathTypeOf(type),
                                     local, orient);
            });
    }
}

// Creates the "Tween" class once and lets the two helpers fill it before adding the rest. Kill and
// KillAll each have a short form that leaves "complete" to the C++ default.
void RegisterEntryPoints(ScriptHost& host) {
    using zindle::lua::ScriptFunction;
    using zindle::ui::Graphic;
    auto tween = host.Module(zindle::lua::kTweenModule).Class<zindle::TweenSystem>("Tween");
    RegisterMoves(tween);
    RegisterTurnsAndPaths(tween);
    tween
        .StaticMethod("Color",
                      [](Graphic& graphic, const zindle::Color& to, float duration) {
                          // The colour is unpacked into its four channels, alpha included, so this
                          // tween changes the transparency too; Fade is the one for alpha alone.
                          return Tweens().ColorTo(graphic, {to.r, to.g, to.b, to.a}, duration);
                      })
        .StaticMethod("Fade",
                      [](Graphic& graphic, float alpha, float duration) {
                          return Tweens().FadeTo(graphic, alpha, duration);
                      })
        .StaticMethod("To",
                      [](ScriptFunction getter, ScriptFunction setter, float to, float duration) {
                          // Tweens a value that only the script knows: the getter takes no
                          // arguments and must return a number, the setter receives each new
                          // value. Both are captured by copy, so they stay referenced as long as
                          // the tween keeps these closures.
                          return Tweens().FloatTo([getter] { return getter.CallFor<float>(); },
                                                  [setter](const float& v) { setter.Call(v); }, to,
                                                  duration);
                      })
        .StaticMethod("Sequence", [] { return Tweens().NewSequence(); })
        .StaticMethod("DelayedCall",
                      [](float seconds, ScriptFunction callback) {
                          // A delayed call is a sequence of an interval followed by a callback:
                          // DelayedCall(1.5, f) waits 1.5 seconds and then calls f. The script
                          // gets the handle back, so it can kill the sequence before the callback
                          // is due.
                          return Tweens().NewSequence().AppendInterval(seconds).AppendCallback(
                              Callback(callback));
                      })
        .StaticMethod("Kill",
                      [](const zindle::Object& target) { return Tweens().KillTarget(target); })
        .StaticMethod("Kill", [](const zindle::Object& target,
                                 bool complete) { return Tweens().KillTarget(target, complete); })
        .StaticMethod("KillAll", [] { return Tweens().KillAll(); })
        .StaticMethod("KillAll", [](bool complete) { return Tweens().KillAll(complete); });
}

}  // namespace

// The enums go first, since their call also declares the module, and Tweener precedes Sequence,
// which names it as its base. The entry points, which return both kinds of handle, come last.
void RegisterTweens(ScriptHost& host) {
    RegisterTweenEnums(host);
    RegisterTweener(host);
    RegisterSequence(host);
    RegisterEntryPoints(host);
}

}  // namespace tovrin::bindings
