#pragma once
// Turns the bytes of one asset file into the asset it holds. Shared by asset bundles and the
// packaged resources, which differ only in where the bytes come from. The modules that own the
// asset classes (graphics, audio, scenefile) register their decoders here at start-up, so this
// module names none of them.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/reflect/AssetRef.h"
#include "platform/resource/AssetKind.h"
#include "platform/scene/Object.h"

namespace zindle {

/// The decoders of asset kinds, the C++ type each kind loads as, and the kinds that are a view of
/// another kind's asset (a Sprite over a whole Texture). Text and Manifest are built in. Filled
/// once at start-up on the main thread (registering a kind again replaces it); read afterwards.
class AssetDecoders {
  public:
    /// Builds the asset of `name` from its file's bytes; `shown` names the file in messages.
    /// Returns nullptr and sets `*error` (naming `shown`) when the bytes make no such asset; may
    /// throw an exception whose message starts with the file's name instead. References to other
    /// assets go through `resolver`.
    using Decode = std::function<std::shared_ptr<Object>(
        std::string name, std::string bytes, const std::string& shown, AssetResolver& resolver,
        std::string* error)>;
    /// Builds a view asset over the asset it views.
    using MakeView = std::function<std::shared_ptr<Object>(std::shared_ptr<Object> viewed)>;

    AssetDecoders();
    AssetDecoders(const AssetDecoders&) = delete;
    AssetDecoders& operator=(const AssetDecoders&) = delete;

    /// The program's table.
    static AssetDecoders& Global();

    /// Files of `kind` (AssetKindOfFile) decode with `decode` into objects of `type`.
    void SetDecoder(AssetKind kind, std::type_index type, Decode decode);
    /// Requests for `kind` load the file as `viewed` and make the asset with `make`.
    void SetView(AssetKind kind, AssetKind viewed, std::type_index type, MakeView make);

    /// The kind whose assets are of `type`: Object is Any; nullopt for an unregistered type.
    std::optional<AssetKind> KindOfType(std::type_index type) const;
    /// The kind a view kind loads its file as, or nullopt when `kind` is no view.
    std::optional<AssetKind> ViewedKind(AssetKind kind) const;
    /// The view asset of `kind` over `viewed` (a view kind only).
    std::shared_ptr<Object> MakeViewOf(AssetKind kind, std::shared_ptr<Object> viewed) const;

    /// Builds the asset a file holds, of the file's own kind (AssetKindOfFile) and named by
    /// AssetNameOfFile. Returns nullptr and sets `*error` when the bytes do not make such an
    /// asset (bad PNG, WAV, JSON or template, a reference that cannot be resolved, or a kind no
    /// module registered).
    std::shared_ptr<Object> DecodeFile(std::string_view fileName, std::string bytes,
                                       const std::string& shown, AssetResolver& resolver,
                                       std::string* error) const;

  private:
    struct View {
        AssetKind viewed;
        MakeView make;
    };
    std::map<AssetKind, Decode> decoders_;
    std::map<AssetKind, View> views_;
    std::map<std::type_index, AssetKind> types_;
};

/// AssetDecoders::Global().DecodeFile.
std::shared_ptr<Object> DecodeAssetFile(std::string_view fileName, std::string bytes,
                                        const std::string& shown, AssetResolver& resolver,
                                        std::string* error);

}  // namespace zindle
