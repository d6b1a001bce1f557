/*
 * Caches clips by key and plays them, either as one-shot effects at a position or as looping music
 * through one audio source. Start has to find that source first; without it, starting and pausing
 * music do nothing. Clips enter the cache through Add, from packaged resources in LoadAudioClip or
 * from the sound bundle in AsyLoadAudioClip, and are found again by the same key.
 */
#include "assets/SoundManager.h"

#include "assets/ResourceManager.h"
#include "core/DefultObjectManager.h"
#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/system/StoredSettings.h"

namespace tovrin {

void SoundManager::Start() {
    audio = GetSceneObject().GetComponent<zindle::AudioSource>();
    if (!audio)
        zindle::Log::Warning("SoundManager: " + GetSceneObject().GetName() +
                             " has no audio source; the music stays silent");
}

bool SoundManager::SwitchOn(const char* key) const {
    return zindle::StoredSettings::Of(zindle::Engine::Current()).GetInt(key, 1) == 1;
}

bool SoundManager::CanPlayBackSound() const {
    return SwitchOn(BackSoundKey);
}

bool SoundManager::CanPlaySoundEffect() const {
    return SwitchOn(SoundEffectKey);
}

void SoundManager::Add(const std::string& key, std::shared_ptr<zindle::AudioClip> value) {
    if (!value || sounds.contains(key)) return;
    sounds.emplace(key, std::move(value));
}

std::shared_ptr<zindle::AudioClip> SoundManager::Get(const std::string& key) const {
    auto found = sounds.find(key);
    return found == sounds.end() ? nullptr : found->second;
}

void SoundManager::PlaySound(const std::string& key) {
    auto clip = Get(key);
    if (!clip) return;
    // The origin is used when there is no object registry or no camera in use.
    glm::vec3 position{0.0f};
    if (auto registry = DefultObjectManager::getInstance()) {
        if (auto camera = registry->GetUseCamera()) position = camera->GetTransform().GetPosition();
    }
    zindle::AudioSource::PlayClipAtPoint(clip, position, 1.0f);
}

std::shared_ptr<zindle::AudioClip> SoundManager::LoadAudioClip(const std::string& path) {
    if (auto cached = Get(path)) return cached;
    auto clip = zindle::Resources::Load<zindle::AudioClip>(path);
    Add(path, clip);
    return clip;
}

void SoundManager::AsyLoadAudioClip(const std::vector<std::string>& soundName,
                                    zindle::lua::ScriptFunction func) {
    auto resources = ResManager();
    if (!resources) return;
    // The load may finish after this manager is gone, so the callback holds a handle and tests it
    // before touching the cache.
    auto self = zindle::Handle<SoundManager>::FromRaw(this);
    resources->LoadWav(SoundBundle, soundName,
                       [self, soundName, func](const ResourceManager::Assets& assets) mutable {
                           if (!self) return;
                           // Assets come in the order of the names, so one index pairs them. With
                           // three names and the second asset missing, two clips are cached, Add
                           // drops the null, and the script function still runs.
                           for (std::size_t i = 0; i < assets.size() && i < soundName.size(); ++i)
                               self->Add(soundName[i],
                                         std::dynamic_pointer_cast<zindle::AudioClip>(assets[i]));
                           if (!func) return;
                           // The captured function is emptied before the call, so if the callback
                           // ran again, the check above would return before a second Call or
                           // Release.
                           zindle::lua::ScriptFunction call = std::move(func);
                           func = {};
                           call.Call();
                           call.Release();
                       });
}

void SoundManager::StopBacksound() {
    if (audio) {
        audio->Stop();
        audio->setClip(nullptr);
    }
    Util::ClearMemory();
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
    // This looks at the clip held, not at whether it is playing, so a paused track asked for again
    // stays paused until UnPauseBacksound. A clip named "theme" matches the name "music/theme".
    const bool same =
        audio && audio->clip() && name.find(audio->clip()->GetName()) != std::string::npos;
    if (!canPlay) {
        StopBacksound();
        return;
    }
    if (same || !audio) return;
    audio->setLoop(true);
    audio->setClip(LoadAudioClip(name));
    audio->Play();
}

void SoundManager::PauseBacksound() {
    if (audio && audio->clip()) audio->Pause();
}

void SoundManager::UnPauseBacksound() {
    if (audio && audio->clip()) audio->UnPause();
}

void SoundManager::Play(const std::shared_ptr<zindle::AudioClip>& clip, glm::vec3 position) {
    if (CanPlaySoundEffect()) zindle::AudioSource::PlayClipAtPoint(clip, position, 1.0f);
}

}  // namespace tovrin
