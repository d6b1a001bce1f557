/*
 * Connects the AudioClip asset kind to AudioClip::Decode, which picks the format from the bytes
 * and not from the asset's name.
 */
#include "platform/audio/AudioAssetKinds.h"

#include "platform/audio/AudioClip.h"
#include "platform/resource/AssetDecoder.h"

namespace zindle {

void RegisterAudioAssetKinds(AssetDecoders& decoders) {
    decoders.SetDecoder(AssetKind::AudioClip, typeid(AudioClip),
                        [](std::string name, std::string bytes, const std::string& shown,
                           AssetResolver&, std::string* error) -> std::shared_ptr<Object> {
                            std::string problem;
                            auto clip = AudioClip::Decode(bytes, std::move(name), &problem);
                            // On failure the message is prefixed with the asset's shown name and
                            // the null clip is returned. `error` is written without a check, so
                            // callers must pass a valid pointer.
                            if (!clip) *error = shown + ": " + problem;
                            return clip;
                        });
}

}  // namespace zindle
