/*
 * Holds the tables that link asset kinds to decoders, views and C++ types, and builds assets
 * through them. Registering a decoder or a view also records its type, so a typed request can be
 * turned into a kind. DecodeFile takes the kind from the file name, runs that kind's decoder and
 * turns a failure into a null result with a message. For a view, ViewedKind tells which kind to
 * load first, and MakeViewOf wraps the loaded asset.
 */
#include "platform/resource/AssetDecoder.h"

#include <exception>

#include "platform/resource/AssetBundleManifest.h"
#include "platform/resource/TextAsset.h"

namespace zindle {

AssetDecoders::AssetDecoders() {
    // Any gets a type entry but no decoder, since it describes a request and no file has that
    // kind.
    types_.emplace(typeid(Object), AssetKind::Any);
    SetDecoder(AssetKind::Text, typeid(TextAsset),
               [](std::string name, std::string bytes, const std::string&, AssetResolver&,
                  std::string*) -> std::shared_ptr<Object> {
                   return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
               });
    SetDecoder(AssetKind::Manifest, typeid(AssetBundleManifest),
               [](std::string, std::string bytes, const std::string& shown, AssetResolver&,
                  std::string* error) -> std::shared_ptr<Object> {
                   std::string problem;
                   auto manifest = AssetBundleManifest::Parse(bytes, &problem);
                   // `error` needs no null test here: DecodeFile passes the address of its own
                   // string even when its caller gave none.
                   if (!manifest) *error = shown + ": " + problem;
                   return manifest;
               });
}

AssetDecoders& AssetDecoders::Global() {
    // Built on the first call, so the built-in kinds are in place before any other module can
    // register through it.
    static AssetDecoders decoders;
    return decoders;
}

void AssetDecoders::SetDecoder(AssetKind kind, std::type_index type, Decode decode) {
    decoders_[kind] = std::move(decode);
    types_.insert_or_assign(type, kind);
}

void AssetDecoders::SetView(AssetKind kind, AssetKind viewed, std::type_index type, MakeView make) {
    views_[kind] = View{viewed, std::move(make)};
    types_.insert_or_assign(type, kind);
}

std::optional<AssetKind> AssetDecoders::KindOfType(std::type_index type) const {
    auto found = types_.find(type);
    if (found == types_.end()) return std::nullopt;
    return found->second;
}

std::optional<AssetKind> AssetDecoders::ViewedKind(AssetKind kind) const {
    auto found = views_.find(kind);
    if (found == views_.end()) return std::nullopt;
    return found->second.viewed;
}

std::shared_ptr<Object> AssetDecoders::MakeViewOf(AssetKind kind,
                                                  std::shared_ptr<Object> viewed) const {
    auto found = views_.find(kind);
    // A null `viewed` is passed on as null without calling `make`, so view makers need not handle
    // a failed load.
    if (found == views_.end() || !viewed) return nullptr;
    return found->second.make(std::move(viewed));
}

std::shared_ptr<Object> AssetDecoders::DecodeFile(std::string_view fileName, std::string bytes,
                                                  const std::string& shown, AssetResolver& resolver,
                                                  std::string* error) const {
    AssetKind kind = AssetKindOfFile(fileName);
    std::string problem;
    std::shared_ptr<Object> asset;
    auto decoder = decoders_.find(kind);
    if (decoder == decoders_.end()) {
        problem = shown + ": no decoder for " + AssetKindName(kind) + " files is registered";
    } else {
        // Decoders may report failure by throwing; what derives from std::exception becomes the
        // message, and anything else propagates to the caller.
        try {
            asset = decoder->second(AssetNameOfFile(fileName), std::move(bytes), shown, resolver,
                                    &problem);
        } catch (const std::exception& failure) {
            // Scene and material file errors already start with the file's name.
            problem = failure.what();
            asset = nullptr;
        }
    }
    // The caller's string is written only on failure, so after a success it keeps its earlier
    // content.
    if (!asset && error) *error = problem;
    return asset;
}

std::shared_ptr<Object> DecodeAssetFile(std::string_view fileName, std::string bytes,
                                        const std::string& shown, AssetResolver& resolver,
                                        std::string* error) {
    return AssetDecoders::Global().DecodeFile(fileName, std::move(bytes), shown, resolver, error);
}

}  // namespace zindle
