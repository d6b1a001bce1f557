/*
 * Plays a clip through the engine's AudioSystem and remembers the mixer channel it was given, -1
 * for none. The mixer reuses channels once a sound ends, so Stop and isPlaying first ask whether
 * the channel still plays this source's clip. Volume, loop and clip are kept here even without an
 * audio system and are handed over at Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace zindle {

std::shared_ptr<Component> AudioSource::MakeCopy() const {
    auto copy = std::static_pointer_cast<AudioSource>(CopyOf(*this));
    // A copy starts silent: the channel belongs to the original.
    copy->channel_ = -1;
    copy->paused_ = false;
    return copy;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Must come before clip_ changes, because Stop compares the channel with the clip that was
    // started.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // With channel -1 the call has no effect, and the stored volume applies at the next Play.
    if (auto* audio = AudioSystem::current()) audio->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    Stop();
    if (!clip_) return;
    if (auto* audio = AudioSystem::current()) channel_ = audio->Play(clip_, loop_, volume_);
}

void AudioSource::Pause() {
    // isPlaying is true only with a current audio system, so the pointer below needs no check of
    // its own.
    if (!isPlaying()) return;
    AudioSystem::current()->Pause(channel_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* audio = AudioSystem::current()) audio->Resume(channel_);
}

void AudioSource::Stop() {
    auto* audio = AudioSystem::current();
    // Without the IsPlaying check, a channel since given to a different clip would be silenced.
    if (audio && clip_ && audio->IsPlaying(channel_, *clip_)) audio->Stop(channel_);
    channel_ = -1;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    auto* audio = AudioSystem::current();
    // The mixer counts a paused channel as playing, hence the separate paused_ test.
    return audio && clip_ && !paused_ && audio->IsPlaying(channel_, *clip_);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, glm::vec3 position,
                                  float volume) {
    if (!clip) return;
    auto object = SceneObject::Create("One shot audio");
    object->GetTransform().SetPosition(position);
    auto source = object->AddComponent<AudioSource>();
    source->setClip(clip);
    source->setVolume(volume);
    source->Play();
    // The new source does not loop, so a delay of one clip length covers the playback. This needs
    // a current engine, even when there is no sound.
    Engine::Current().GetScene().Destroy(*object, clip->length());
}

}  // namespace zindle
