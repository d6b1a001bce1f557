#pragma once
// The asynchronous load of one asset from an asset bundle.

#include <memory>
#include <string>

#include "platform/base/AsyncOperation.h"
#include "platform/resource/AssetKind.h"
#include "platform/scene/Object.h"

namespace zindle {

class AssetBundle;

/// Made by AssetBundle::LoadAssetAsync; done in a later frame, before that frame's routines
/// resume. Main thread only.
class AssetBundleRequest : public AsyncOperation {
  public:
    AssetBundleRequest(std::string assetName, AssetKind kind)
        : assetName_(std::move(assetName)), kind_(kind) {}

    const std::string& assetName() const { return assetName_; }
    AssetKind kind() const { return kind_; }
    /// The loaded asset once done; null before, and when the bundle holds no asset of that name
    /// and kind, could not build it, or was unloaded first.
    const std::shared_ptr<Object>& asset() const { return asset_; }
    /// asset() as a T, or null when it is not one.
    template <class T>
    std::shared_ptr<T> AssetAs() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }

  private:
    friend class AssetBundle;
    void Complete(std::shared_ptr<Object> asset) {
        asset_ = std::move(asset);
        MarkDone();
    }

    std::string assetName_;
    AssetKind kind_;
    std::shared_ptr<Object> asset_;
};

}  // namespace zindle
