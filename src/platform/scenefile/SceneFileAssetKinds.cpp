/*
 * Registers a decoder that turns the bytes of a template asset into a detached object tree by
 * parsing them and handing the document to the template loader.
 */
#include "platform/scenefile/SceneFileAssetKinds.h"

#include "platform/resource/AssetDecoder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFile.h"

namespace zindle {

void RegisterSceneFileAssetKinds(AssetDecoders& decoders) {
    decoders.SetDecoder(AssetKind::Template, typeid(SceneObject),
                        [](std::string, std::string bytes, const std::string& shown,
                           AssetResolver& resolver, std::string*) -> std::shared_ptr<Object> {
                            SceneFileOptions options;
                            options.assets = &resolver;
                            // `shown` takes the place of the file name in both calls, so errors
                            // carry it.
                            return SceneFile::LoadTemplate(SceneFile::Parse(bytes, shown), shown,
                                                           options);
                        });
}

}  // namespace zindle
