#pragma once
// The pairing of template objects and components with their copies, for remapping references.

#include "platform/scene/Object.h"

#include <memory>
#include <unordered_map>

namespace zindle {

/// Filled by Clone while it copies a tree; handed to Component::RemapReferences on each copy.
class CloneMap {
  public:
    /// Records that `copy` was made from `original`.
    void Add(const Object& original, const std::shared_ptr<Object>& copy);

    /// The copy made from `original`, or nullptr when it is outside the cloned tree.
    std::shared_ptr<Object> Find(const Object* original) const;

    /// A reference into the cloned tree becomes the matching copy; any other reference (outside
    /// the tree, or empty) stays as it is.
    template <class T>
    Handle<T> Remap(const Handle<T>& reference) const {
        T* target = reference.Get();
        if (target == nullptr) return reference;
        auto copy = Find(target);
        if (!copy) return reference;
        return Handle<T>(std::dynamic_pointer_cast<T>(copy));
    }

    std::size_t Size() const { return copies_.size(); }

  private:
    std::unordered_map<const Object*, std::weak_ptr<Object>> copies_;
};

}  // namespace zindle
