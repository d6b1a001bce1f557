#pragma once
// Private to the script host: which member a key on a proxy found lately, so that the commonest
// lookups (a script reading the same few members of a class every frame) cost no hash-map walk.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/lua/Binding.h"

namespace zindle::lua {

/// Direct-mapped by class and key address. An entry names the key by the address of the
/// runtime's string; the host keeps that string alive while the entry names it (Slot tells where),
/// so an address cannot come back as another string. Entries of an older registry generation
/// are stale: the bindings may have changed what the key finds.
class MemberMemo {
  public:
    static constexpr std::size_t kSize = 256;

    /// The entry a lookup of `key` on `cls` uses; the caller keeps the key alive at this index.
    static std::size_t Slot(const ClassInfo* cls, const void* key) {
        auto mix = reinterpret_cast<std::uintptr_t>(key) ^
                   (reinterpret_cast<std::uintptr_t>(cls) >> 4) * 0x9E3779B1u;
        return (mix >> 3) & (kSize - 1);
    }

    const MemberInfo* Find(const ClassInfo* cls, const void* key, std::uint64_t generation) const {
        const Entry& entry = entries_[Slot(cls, key)];
        if (entry.cls != cls || entry.key != key || entry.generation != generation) return nullptr;
        return entry.member;
    }

    /// Before the runtime side of a slot changes: the entry names nothing while it does.
    void Forget(std::size_t slot) { entries_[slot] = {}; }

    void Remember(const ClassInfo* cls, const void* key, std::uint64_t generation,
                  const MemberInfo* member) {
        entries_[Slot(cls, key)] = {cls, key, generation, member};
    }

  private:
    struct Entry {
        const ClassInfo* cls = nullptr;
        const void* key = nullptr;
        std::uint64_t generation = 0;
        const MemberInfo* member = nullptr;
    };
    std::array<Entry, kSize> entries_{};
};

}  // namespace zindle::lua
