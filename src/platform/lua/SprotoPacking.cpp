/*
 * Squeezes zero bytes out of a byte string and puts them back. Packing cuts the input into 8-byte
 * groups and writes each either as a mask with its non-zero bytes or as part of a raw run;
 * unpacking needs only the mask byte to tell the two apart. The two functions share no state, but
 * must agree on the 0xff marker and on the count byte after it.
 */
#include "platform/lua/SprotoPacking.h"

#include <array>
#include <cstdint>

namespace zindle::lua {

namespace {

using Group = std::array<std::uint8_t, 8>;

constexpr size_t kMaxRawGroups = 256;
// A group with this many non-zero bytes or more costs no more copied raw than packed.
constexpr int kRawWorthy = 7;

// Fills a short last group with zeros, so "abc" packs to 07 61 62 63 and unpacks to 8 bytes.
Group GroupAt(std::string_view bytes, size_t group) {
    Group out{};
    for (size_t i = 0; i < 8 && group * 8 + i < bytes.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(bytes[group * 8 + i]);
    }
    return out;
}

int NonZeroCount(const Group& group) {
    int count = 0;
    for (std::uint8_t byte : group) count += byte != 0;
    return count;
}

}  // namespace

std::string SprotoPack(std::string_view bytes) {
    std::string out;
    const size_t groups = (bytes.size() + 7) / 8;
    for (size_t g = 0; g < groups;) {
        Group group = GroupAt(bytes, g);
        // Bit i of the mask stands for byte i: 05 00 00 07 00 00 00 00 gives the mask 0x09 and
        // then 05 07. A full group cannot go this way, since its mask would be 0xff, the raw
        // marker.
        if (NonZeroCount(group) < 8) {
            std::uint8_t mask = 0;
            std::string kept;
            for (int i = 0; i < 8; ++i) {
                if (group[i] == 0) continue;
                mask |= static_cast<std::uint8_t>(1u << i);
                kept.push_back(static_cast<char>(group[i]));
            }
            out.push_back(static_cast<char>(mask));
            out += kept;
            ++g;
            continue;
        }
        size_t run = 1;
        while (g + run < groups && run < kMaxRawGroups &&
               NonZeroCount(GroupAt(bytes, g + run)) >= kRawWorthy) {
            ++run;
        }
        out.push_back('\xff');
        // One less than the run, so 1 to 256 groups fit in a byte.
        out.push_back(static_cast<char>(run - 1));
        for (size_t r = 0; r < run; ++r) {
            Group raw = GroupAt(bytes, g + r);
            out.append(reinterpret_cast<const char*>(raw.data()), raw.size());
        }
        g += run;
    }
    return out;
}

std::optional<std::string> SprotoUnpack(std::string_view packed) {
    std::string out;
    for (size_t pos = 0; pos < packed.size();) {
        auto mask = static_cast<std::uint8_t>(packed[pos++]);
        if (mask == 0xff) {
            if (pos >= packed.size()) return std::nullopt;
            size_t length = (static_cast<std::uint8_t>(packed[pos++]) + 1u) * 8u;
            if (packed.size() - pos < length) return std::nullopt;
            out.append(packed.substr(pos, length));
            pos += length;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            if ((mask & (1u << i)) == 0) {
                out.push_back('\0');
                continue;
            }
            // The mask promised another byte, but the input has ended.
            if (pos >= packed.size()) return std::nullopt;
            out.push_back(packed[pos++]);
        }
    }
    return out;
}

}  // namespace zindle::lua
