/*
 * Checks that DapReader rebuilds JSON messages from a byte stream and refuses streams it cannot
 * split. One test frames two messages with FrameMessage, feeds them in one byte at a time and
 * drains the reader after each byte. The other gives a fresh reader one malformed stream per case
 * and matches the DapFramingError text.
 */
#include "platform/lua/debug/DapFraming.h"

#include <gtest/gtest.h>

namespace zindle::lua {
namespace {

TEST(DapFramingTest, MessagesComeWholeHoweverTheBytesArrive) {
    const std::string one = FrameMessage({{"seq", 1}, {"command", "threads"}});
    // In UTF-8, ü and ï take two bytes each, so a length counted in characters would end the body
    // early.
    const std::string two = FrameMessage({{"seq", 2}, {"text", "ünïcode \r\n\r\n inside"}});
    EXPECT_EQ(one.rfind("Content-Length: ", 0), 0u);
    DapReader reader;
    const std::string stream = one + two;
    // Byte by byte: nothing before a message is whole, each exactly once it is.
    std::vector<nlohmann::json> got;
    for (char c : stream) {
        reader.Append(std::string_view(&c, 1));
        while (auto message = reader.Next()) got.push_back(*message);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["command"], "threads");
    EXPECT_EQ(got[1]["text"], "ünïcode \r\n\r\n inside");
    // Any other header line is passed over, and the name's case does not matter.
    reader.Append("Content-Type: x\r\ncontent-length: 2\r\n\r\n{}");
    EXPECT_EQ(reader.Next(), nlohmann::json::object());
}

TEST(DapFramingTest, ABrokenStreamIsRefused) {
    const std::string deep(600, '[');
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"Content-Type: x\r\n\r\n{}", "without Content-Length"},
        {"Content-Length: x2\r\n\r\n{}", "bad Content-Length"},
        {"Content-Length: \r\n\r\n{}", "bad Content-Length"},
        {"Content-Length: 99999999999\r\n\r\n", "over the limit"},
        {"Content-Length: 3\r\n\r\nnot", "no JSON object"},
        {"Content-Length: 2\r\n\r\n[]", "no JSON object"},
        {"Content-Length: 600\r\n\r\n" + deep, "no JSON object"},
        {std::string(5000, 'x'), "without its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        DapReader reader;
        // Append stays outside the try: the refusal is expected from Next, and a throw here would
        // end the test.
        reader.Append(c.bytes);
        try {
            reader.Next();
            // Records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DapFramingError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zindle::lua
