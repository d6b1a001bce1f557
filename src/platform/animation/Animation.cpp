/*
 * Plays named clips on an object and blends those that run at the same time into one pose per
 * frame. Each known name has a State with its playback and a playing flag; the calls that play,
 * fade or stop change these states, and Update advances them and writes the result. Clips from
 * `clip` and `clips` get their state when Find first looks for them, so a call to Find may grow
 * `states_` and invalidate State pointers taken before it.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/AnimationPose.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace zindle {

std::shared_ptr<Component> Animation::MakeCopy() const {
    auto copy = CopyOf(*this);
    auto& animation = static_cast<Animation&>(*copy);
    // The copy begins with nothing playing, so its own Start finds isPlaying() false and can play
    // `clip` automatically.
    for (State& state : animation.states_) state.playing = false;
    return copy;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string name) {
    if (!added) {
        Log::Error("Animation.AddClip: no clip given for \"" + name + "\"");
        return;
    }
    // Removing the old state first keeps names unique, as FindKnown returns the first match. This
    // has to happen before `name` is moved from.
    RemoveClip(name);
    State state;
    state.name = std::move(name);
    state.playback.clip = std::move(added);
    states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const State& state) { return state.name == name; });
}

const Animation::State* Animation::FindKnown(std::string_view name) const {
    for (const State& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

Animation::State* Animation::Find(std::string_view name) {
    if (const State* known = FindKnown(name)) return const_cast<State*>(known);
    // `clip` and `clips` join the named clips when first asked for.
    auto named = [&](const std::shared_ptr<AnimationClip>& candidate) {
        return candidate && candidate->GetName() == name;
    };
    std::shared_ptr<AnimationClip> found;
    // `clip` wins over a clip of the same name in `clips`; within `clips` the first match wins.
    if (named(clip)) found = clip;
    for (const auto& candidate : clips) {
        if (!found && named(candidate)) found = candidate;
    }
    if (!found) return nullptr;
    AddClip(found, std::string(name));
    return &states_.back();
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) {
    State* state = Find(name);
    return state ? state->playback.clip : nullptr;
}

int Animation::GetClipCount() {
    // Find is called for its side effect: it gives the clip a state unless the name already has
    // one, so two clips sharing a name count once.
    if (clip) Find(clip->GetName());
    for (const auto& candidate : clips) {
        if (candidate) Find(candidate->GetName());
    }
    return static_cast<int>(states_.size());
}

// The wrap mode is settled here, so a later change of `wrapMode` reaches a clip only at its next
// restart. Weight and fade rate are left to the caller.
void Animation::Restart(State& state) {
    state.playback.time = 0.0;
    state.playback.wrapMode =
        wrapMode != WrapMode::Default ? wrapMode : state.playback.clip->wrapMode();
    state.playing = true;
}

bool Animation::Play() {
    if (!clip) return false;
    return Play(clip->GetName());
}

bool Animation::Play(std::string_view name) {
    // Looked up before anything is stopped, so an unknown name leaves the current play untouched.
    State* state = Find(name);
    if (!state) {
        Log::Error("Animation.Play: no clip \"" + std::string(name) + "\" on " + GetName());
        return false;
    }
    for (State& other : states_) other.playing = false;
    Restart(*state);
    // An earlier cross fade may have left a partial weight or a running fade.
    state->playback.weight = 1.0f;
    state->playback.fadeRate = 0.0f;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) return Play(name);
    State* target = Find(name);
    if (!target) {
        Log::Error("Animation.CrossFade: no clip \"" + std::string(name) + "\" on " + GetName());
        return false;
    }
    // A clip that is not playing enters from weight 0; one already playing keeps its weight too,
    // so the blend does not jump.
    if (!target->playing) {
        Restart(*target);
        target->playback.weight = 0.0f;
    }
    // Rates are weight per second, chosen so that all fades end together. With a fadeLength of
    // 0.5, a target at weight 0.2 gets 0.8 / 0.5 = 1.6, and another clip at weight 0.6 gets -0.6 /
    // 0.5 = -1.2.
    target->playback.fadeRate = (1.0f - target->playback.weight) / fadeLength;
    for (State& other : states_) {
        if (&other != target && other.playing)
            other.playback.fadeRate = -other.playback.weight / fadeLength;
    }
    return true;
}

void Animation::Stop() {
    for (State& state : states_) state.playing = false;
}

void Animation::Stop(std::string_view name) {
    if (State* state = Find(name)) state->playing = false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* state = FindKnown(name);
    return state != nullptr && state->playing;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

float Animation::GetTime(std::string_view name) const {
    const State* state = FindKnown(name);
    return state ? static_cast<float>(state->playback.time) : 0.0f;
}

void Animation::SetTime(std::string_view name, float seconds) {
    if (State* state = Find(name)) state->playback.time = std::max(0.0f, seconds);
}

void Animation::Start() {
    // A clip played before Start goes on instead of being replaced by `clip`.
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Update() {
    if (!isPlaying()) return;
    double seconds = GetSceneObject().GetScene()->GetEngine().GetTime().deltaTime() * speed;
    // Events are gathered in the loop and reported after it, since a listener calling Play could
    // grow `states_` while it is being walked.
    std::vector<AnimationEvent> passed;
    AnimationEventListener collect;
    if (listener_) collect = [&passed](const AnimationEvent& event) { passed.push_back(event); };
    AnimationPose pose;
    for (State& state : states_) {
        if (!state.playing) continue;
        state.playback.Advance(seconds, collect);
        // A state whose fade is over is left out of this frame's pose, but the events it passed in
        // Advance are still reported.
        if (!state.playback.AdvanceFade(seconds)) {
            state.playing = false;
            continue;
        }
        pose.Add(*state.playback.clip, state.playback.LocalTime(), state.playback.weight);
        // Tested after the pose has taken the values, so a finished clip still contributes its
        // last ones.
        if (state.playback.Finished()) state.playing = false;
    }
    pose.ApplyTo(GetTransform());
    if (!listener_) return;
    AnimationEventListener listener = listener_;  // the listener may replace itself
    for (const AnimationEvent& event : passed) listener(event);
}

}  // namespace zindle
