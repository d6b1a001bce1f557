#pragma once
// A 128-bit content hash, the identity of one build of a bundle.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zindle {

/// Sixteen bytes, written as 32 lower-case hexadecimal digits. The all-zero hash means "none".
class Hash128 {
  public:
    Hash128() = default;
    explicit Hash128(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    /// Reads 32 hexadecimal digits (either case); nullopt for any other text.
    static std::optional<Hash128> Parse(std::string_view hex);
    /// The MD5 digest of `bytes`.
    static Hash128 Md5Of(std::string_view bytes);

    /// 32 lower-case hexadecimal digits.
    std::string ToString() const;
    /// False for the all-zero hash.
    bool IsValid() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Hash128&, const Hash128&) = default;
    friend auto operator<=>(const Hash128&, const Hash128&) = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace zindle
