/*
 * Supplies identifiers for the device: a persistent one kept in the stored settings, an IPv4
 * address read from the network interfaces, and fresh GUID bytes. The persistent identifier and
 * the GUIDs both start from the same random generator, but only the GUIDs have their bytes
 * reordered.
 */
#include "services/DeviceIdentity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdio>
#include <random>

#include "platform/scene/Engine.h"
#include "platform/system/StoredSettings.h"

namespace tovrin {

namespace {

constexpr const char* kUdidKey = "udid";

/// The UUID's 16 bytes in network (text) order, version 4, variant 1.
std::array<std::uint8_t, 16> NewUuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device() & 0xff);
    // Keeps the low four bits and sets the high four to the version: 0xab becomes 0x4b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits to binary 10, the variant: 0xff becomes 0xbf.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return bytes;
}

}  // namespace

std::string DeviceIdentity::Udid() {
    auto& settings = zindle::StoredSettings::Of(zindle::Engine::Current());
    std::string udid = settings.GetString(kUdidKey);
    if (!udid.empty()) return udid;
    for (auto b : NewUuid()) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        udid += hex;
    }
    settings.SetString(kUdidKey, udid);
    return udid;
}

std::string DeviceIdentity::LastIPv4() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return "";
    std::string last;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, so null is tested before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) last = text;
    }
    ::freeifaddrs(list);
    return last;
}

std::array<std::uint8_t, 16> DeviceIdentity::NewGuidBytes() {
    auto bytes = NewUuid();
    // The first field (4 bytes) and the next two (2 bytes each) are stored little-endian.
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
    std::swap(bytes[4], bytes[5]);
    // Moves the version digit from byte 6 to byte 7.
    std::swap(bytes[6], bytes[7]);
    return bytes;
}

}  // namespace tovrin
