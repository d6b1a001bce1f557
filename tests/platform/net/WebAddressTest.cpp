/*
 * Checks how LocalPathOfAddress maps file and jar:file addresses to plain paths and which
 * addresses IsHttpAddress accepts, by a table and by single calls.
 */
#include "platform/net/WebAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zindle {

TEST(WebAddressTest, LocalPathOfAddress) {
    struct Case {
        std::string address;
        // Empty when the address names no local file.
        std::optional<std::string> path;
    };
    // Runs of leading slashes shrink to one, the jar's "!" goes without leaving a doubled slash,
    // and %20 stays undecoded.
    const Case cases[] = {
        {"file:///home/x/a.txt", "/home/x/a.txt"},
        {"file:////home/x/a.txt", "/home/x/a.txt"},
        {"file://///home/x/a.txt", "/home/x/a.txt"},
        {"FILE:///home/x/a.txt", "/home/x/a.txt"},
        {"file://localhost/home/x/a.txt", "/home/x/a.txt"},
        {"file://C:/game/a.txt", "C:/game/a.txt"},
        {"file:///data dir/中文/a b.txt", "/data dir/中文/a b.txt"},
        {"file:///x/a%20b.txt", "/x/a%20b.txt"},
        {"jar:file:///opt/game!/assets/files.txt", "/opt/game/assets/files.txt"},
        {"jar:file:////opt/game!/assets/lua/Main.lua", "/opt/game/assets/lua/Main.lua"},
        {"jar:file:///opt/game/!/assets/x", "/opt/game/assets/x"},
        {"jar:file:///opt/game.apk", "/opt/game.apk"},
        {"http://127.0.0.1/a.txt", std::nullopt},
        {"https://example.invalid/a", std::nullopt},
        {"/home/x/a.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto path = LocalPathOfAddress(c.address);
        // Has to be an ASSERT: if only one side had a value, *c.path below could read an empty
        // optional.
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.address;
        if (path) {
            EXPECT_EQ(path->string(), *c.path) << c.address;
        }
    }
}

TEST(WebAddressTest, IsHttpAddress) {
    EXPECT_TRUE(IsHttpAddress("http://127.0.0.1:8080/x"));
    EXPECT_TRUE(IsHttpAddress("HTTPS://host/x"));
    EXPECT_FALSE(IsHttpAddress("file:///x"));
    // The whole scheme must match, so a mere "http" prefix is not enough.
    EXPECT_FALSE(IsHttpAddress("httpx://host"));
    EXPECT_FALSE(IsHttpAddress("http:/host"));
}

}  // namespace zindle
