#include "services/MyGameAnalyticsMgr.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/AppFacade.h"
#include "core/LocalTimestamp.h"
#include "delivery/GameManager.h"
#include "gameplay/GameTools.h"
#include "gameplay/RandomUuid.h"
#include "platform/base/Digest.h"
#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/system/Application.h"
#include "platform/system/DeploymentSettings.h"

namespace tovrin {

using zindle::Log;
using Json = nlohmann::ordered_json;

std::shared_ptr<MyGameAnalyticsMgr> MyGameAnalyticsMgr::instance_;
std::string MyGameAnalyticsMgr::baseUrl_;
std::string MyGameAnalyticsMgr::AesKey;
std::string MyGameAnalyticsMgr::iv;

namespace {

/// A new random GUID in its standard byte order (first three fields little-endian, the last
/// eight bytes as they are): the version nibble lands in byte 7, so the id read from the first
/// eight bytes is never negative.
std::array<std::uint8_t, 16> NewGuidBytes() {
    auto bytes = RandomUuidBytes();
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
    std::swap(bytes[4], bytes[5]);
    std::swap(bytes[6], bytes[7]);
    return bytes;
}

/// The device's last IPv4 address; "" when there is none or the interfaces cannot be listed.
std::string DeviceIPv4() {
    try {
        return GameTools::GetIP(ADDRESSFAM::IPv4).value_or("");
    } catch (const std::system_error&) {
        // A failed listing counts as having no address, so a record is still built, with an empty
        // "ip".
        return "";
    }
}

// The indent of -1 puts everything on one line, and non-ASCII text stays as UTF-8. The replace
// handler puts U+FFFD in place of invalid UTF-8, where the default handler would throw.
std::string Compact(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Folds the spellings of an encoding name into the four names that ToEncoding and FromEncoding
// compare against. Case, hyphens and underscores are dropped first, so "ISO-8859-1" becomes
// "iso88591" and then "latin1". Any other name throws.
std::string EncodingName(const std::string& name) {
    std::string key;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (key == "utf8") return "utf8";
    if (key == "ascii" || key == "usascii") return "ascii";
    if (key == "utf16" || key == "unicode" || key == "utf16le") return "utf16";
    if (key == "latin1" || key == "iso88591") return "latin1";
    throw std::invalid_argument("'" + name + "' is not a supported encoding name");
}

/// Code points of UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<std::vector<char32_t>> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 >> 5 is 6, so one; a continuation byte
        // such as 0x80 matches no case and gives -1, which makes the text invalid.
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0) return std::nullopt;
        // The mask strips the length marker from the lead byte: 0x1f, 0x0f or 0x07 for one, two or
        // three further bytes. Each of those then adds six bits, so C3 A9 gives 3, then 3 << 6 |
        // 0x29 = 0xE9.
        char32_t point = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) return std::nullopt;
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return std::nullopt;
            point = (point << 6) | (next & 0x3f);
        }
        points.push_back(point);
        i += static_cast<size_t>(extra) + 1;
    }
    return points;
}

// Writes one code point as one to four bytes, the reverse of CodePoints: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t p) {
    if (p < 0x80) {
        out += static_cast<char>(p);
    } else if (p < 0x800) {
        out += static_cast<char>(0xc0 | (p >> 6));
        out += static_cast<char>(0x80 | (p & 0x3f));
    } else if (p < 0x10000) {
        out += static_cast<char>(0xe0 | (p >> 12));
        out += static_cast<char>(0x80 | ((p >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (p & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (p >> 18));
        out += static_cast<char>(0x80 | ((p >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((p >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (p & 0x3f));
    }
}

/// The bytes of UTF-8 `text` in the encoding; characters it cannot hold become "?".
std::string ToEncoding(const std::string& encoding, const std::string& text) {
    if (encoding == "utf8") return text;
    // Text that is not valid UTF-8 has no code points here, so its result is empty.
    const auto points = CodePoints(text).value_or(std::vector<char32_t>{});
    std::string bytes;
    for (char32_t p : points) {
        if (encoding == "ascii") {
            bytes += p < 0x80 ? static_cast<char>(p) : '?';
        } else if (encoding == "latin1") {
            bytes += p < 0x100 ? static_cast<char>(p) : '?';
        } else {
            // Writes a 16-bit unit with its low byte first, the order in which FromEncoding reads
            // it; no byte order mark is added.
            auto unit = [&](std::uint16_t u) {
                bytes += static_cast<char>(u & 0xff);
                bytes += static_cast<char>(u >> 8);
            };
            if (p < 0x10000) {
                unit(static_cast<std::uint16_t>(p));
            } else {
                // Code points above 0xFFFF need two units. U+1F600 leaves 0xF600, whose upper bits
                // give 0xD83D and whose lower ten bits give 0xDE00.
                p -= 0x10000;
                unit(static_cast<std::uint16_t>(0xd800 + (p >> 10)));
                unit(static_cast<std::uint16_t>(0xdc00 + (p & 0x3ff)));
            }
        }
    }
    return bytes;
}

/// UTF-8 text of bytes in the encoding; nullopt when they are not valid in it.
std::optional<std::string> FromEncoding(const std::string& encoding, const std::string& bytes) {
    if (encoding == "utf8") {
        if (!CodePoints(bytes)) return std::nullopt;
        return bytes;
    }
    std::string text;
    if (encoding == "ascii" || encoding == "latin1") {
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (encoding == "ascii" && b >= 0x80) return std::nullopt;
            // In both encodings the byte's value is the code point, so Latin-1 E9 becomes the
            // UTF-8 bytes C3 A9.
            AppendUtf8(text, b);
        }
        return text;
    }
    if (bytes.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(bytes[i]) |
                     (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        // A high surrogate must be followed by a low one. D83D DE00 gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600, and i moves on by two more bytes to step over the second unit.
        if (u >= 0xd800 && u < 0xdc00) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                           (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3])) << 8);
            if (low < 0xdc00 || low >= 0xe000) return std::nullopt;
            u = 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        } else if (u >= 0xdc00 && u < 0xe000) {
            // A low surrogate with no high one before it makes the input invalid.
            return std::nullopt;
        }
        AppendUtf8(text, u);
    }
    return text;
}

}  // namespace

// The three URLs are fixed at construction, so a later change of baseUrl_ does not reach an
// existing instance.
MyGameAnalyticsMgr::MyGameAnalyticsMgr()
    : dotUrl(baseUrl_ + "/r?"), getRankUrl(baseUrl_ + "/gr?q="), setRankUrl(baseUrl_ + "/ur?q=") {}

// Creates the instance on first use. It must be owned by a shared_ptr, because GetRank calls
// weak_from_this.
MyGameAnalyticsMgr& MyGameAnalyticsMgr::GetInstance() {
    if (!instance_) instance_.reset(new MyGameAnalyticsMgr());
    return *instance_;
}

// Drops the old instance before setting the new values, so the next GetInstance builds its URLs
// from them. Trailing slashes are cut because the paths start with one: "host//" becomes "host",
// then "host/r?".
void MyGameAnalyticsMgr::Configure(const zindle::DeploymentSettings& deployment) {
    ResetForNewProcess();
    baseUrl_ = deployment.GetString(kServerUrlKey);
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    AesKey = deployment.GetString(kAesKeyKey);
    iv = deployment.GetString(kIvKey);
}

// Once the instance is released, a ranking reply still on its way finds its weak pointer expired
// and is dropped, unless something else still owns the manager.
void MyGameAnalyticsMgr::ResetForNewProcess() {
    instance_.reset();
    baseUrl_.clear();
    AesKey.clear();
    iv.clear();
}

// Returns a pointer the engine's service still owns, or null after logging an error, so callers
// must test it.
zindle::HttpClient* MyGameAnalyticsMgr::Client() {
    auto& engine = zindle::Engine::Current();
    if (!engine.HasService<zindle::HttpClient>()) {
        Log::Error("MyGameAnalyticsMgr: no HTTP client is installed");
        return nullptr;
    }
    return &engine.Service<zindle::HttpClient>();
}

// Version 0 stands for a GameManager that is not registered.
int MyGameAnalyticsMgr::GetVersion() {
    auto manager = AppFacade::Instance().GetManager<GameManager>("GameManager");
    return manager ? manager->GetGameVersion() : 0;
}

std::int64_t MyGameAnalyticsMgr::GenerateIntID() {
    const auto bytes = NewGuidBytes();
    std::uint64_t value = 0;
    // Reads the first eight bytes as a little-endian number: going from 7 down to 0 leaves byte 7
    // on top. Bytes 01 00 00 00 00 00 00 40 give 0x4000000000000001, which fits a signed 64-bit
    // integer.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[static_cast<size_t>(i)];
    return static_cast<std::int64_t>(value);
}

// The cipher bytes are wrapped in Base64 to make them text. The IV is the class-wide one, so
// Decrypt must run with the same setting.
std::string MyGameAnalyticsMgr::Encrypt(const std::string& encryptStr, const std::string& key) {
    return zindle::Base64Encode(zindle::AesCbcEncrypt(encryptStr, key, iv));
}

// Undoes Encrypt step by step. The two exceptions tell malformed Base64 apart from data that the
// key does not open.
std::string MyGameAnalyticsMgr::Decrypt(const std::string& decryptStr, const std::string& key) {
    auto cipher = zindle::Base64Decode(decryptStr);
    if (!cipher) throw std::invalid_argument("Decrypt: the text is not Base64");
    auto plain = zindle::AesCbcDecrypt(*cipher, key, iv);
    if (!plain) throw std::invalid_argument("Decrypt: the data does not decrypt under the key");
    return *plain;
}

// Escapes every byte, letters and digits too, so "A" becomes "%41". Base64's "+", "/" and "="
// therefore cannot be taken for query syntax. Three characters per byte is the most it needs,
// hence the reserve.
std::string MyGameAnalyticsMgr::UrlEncode(const std::string& str) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(str.size() * 3);
    for (char c : str) {
        const auto b = static_cast<unsigned char>(c);
        out += '%';
        if (b >= 16) out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string MyGameAnalyticsMgr::EncodeBase64(const std::string& code_type,
                                             const std::string& code) {
    // The text is converted before it is wrapped: "é" as Latin-1 is the byte E9, which gives
    // "6Q==".
    return zindle::Base64Encode(ToEncoding(EncodingName(code_type), code));
}

std::string MyGameAnalyticsMgr::DecodeBase64(const std::string& code_type,
                                             const std::string& code) {
    // The name is resolved first, so an unsupported encoding throws whatever the text holds.
    const std::string encoding = EncodingName(code_type);
    auto bytes = zindle::Base64Decode(code);
    if (!bytes) throw std::invalid_argument("DecodeBase64: the text is not Base64");
    // Bytes that are not valid in the encoding give back the Base64 input unchanged, whereas text
    // that is not Base64 throws above.
    return FromEncoding(encoding, *bytes).value_or(code);
}

// Turns a bad key or IV length into a log entry and nullopt, on which the callers send nothing;
// other exceptions pass through.
std::optional<std::string> MyGameAnalyticsMgr::EncodeMessage(const std::string& text) {
    try {
        return UrlEncode(Encrypt(text, AesKey));
    } catch (const std::invalid_argument&) {
        // The values are secrets: only their lengths may be told.
        Log::Error("MyGameAnalyticsMgr: the AES key (" + std::to_string(AesKey.size()) +
                   " bytes) or IV (" + std::to_string(iv.size()) +
                   " bytes) setting has a length AES does not take; nothing is sent");
        return std::nullopt;
    }
}

bool MyGameAnalyticsMgr::FitsRequestLine(const std::string& url, const std::string& what) {
    const auto scheme = url.find("://");
    const auto path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const size_t target = path == std::string::npos ? 1 : url.size() - path;
    const size_t line = std::strlen("GET ") + target + std::strlen(" HTTP/1.1");
    if (line <= kMaxRequestLine) return true;
    Log::Error("MyGameAnalyticsMgr: " + what + " would make a request line of " +
               std::to_string(line) + " bytes, over the statistics server's limit of " +
               std::to_string(kMaxRequestLine) + "; it is not sent");
    return false;
}

// Builds the record that Dot sends. The ordered JSON type keeps the keys as written here, and the
// stored identifier fills both "uid" and "gaid".
std::string MyGameAnalyticsMgr::RecordText(int type, const Json& param) const {
    const std::string udid = GameTools::GetUdid();
    const auto& app = zindle::Application::Of(zindle::Engine::Current());
    Json user = {{"uid", udid},
                 {"ua", ""},
                 {"ip", DeviceIPv4()},
                 {"gaid", udid},
                 {"device", "ANDROID|" + app.deviceName() + "|" + app.deviceModel()}};
    // The id goes out as a string: it is larger than 2^53, and a reader that holds numbers as
    // doubles would round it.
    Json record = {{"_id", std::to_string(GenerateIntID())},
                   {"_game_id", kGameId},
                   {"_type", type},
                   {"_time", LocalTimestamp::Now()},
                   {"_v", GetVersion()},
                   {"_user", user},
                   {"_param", param}};
    return Compact(record);
}

void MyGameAnalyticsMgr::Dot(int type, const std::optional<Json>& param) {
    if (type <= 0 || !param) return;
    auto* client = Client();
    if (client == nullptr) return;
    auto encoded = EncodeMessage(RecordText(type, *param));
    if (!encoded) return;
    const std::string url =
        dotUrl + "v=" + std::to_string(GetVersion()) + "&game_id=1003&q=" + *encoded;
    if (!FitsRequestLine(url, "the record of event " + std::to_string(type))) return;
    client->Get(url, nullptr);
}

std::optional<std::string> MyGameAnalyticsMgr::GetRank(int topnum,
                                                       zindle::lua::ScriptFunction callback) {
    GetRankCallBack = std::move(callback);
    auto* client = Client();
    if (client == nullptr) return std::nullopt;
    auto encoded = EncodeMessage(
        Compact(Json{{"game_id", kGameId}, {"uid", GameTools::GetUdid()}, {"topn", topnum}}));
    if (!encoded) return std::nullopt;
    const std::string url = getRankUrl + *encoded;
    if (!FitsRequestLine(url, "the leaderboard read")) return std::nullopt;
    std::weak_ptr<MyGameAnalyticsMgr> self = weak_from_this();
    client->Get(url, [self](const zindle::HttpResponse& response) {
        auto manager = self.lock();
        if (!manager || response.statusCode == 0) return;
        if (!manager->GetRankCallBack) return;
        // Cleared, not released: the scripts may hold the function too.
        auto callback = std::exchange(manager->GetRankCallBack, {});
        callback.Call(response.body);
    });
    return std::nullopt;
}

void MyGameAnalyticsMgr::SetRank(const std::string& cenum, const std::string& level) {
    auto* client = Client();
    if (client == nullptr) return;
    auto encoded = EncodeMessage(Compact(Json{{"game_id", kGameId},
                                              {"uid", GameTools::GetUdid()},
                                              {"score", cenum},
                                              {"ce", cenum},
                                              {"level", level}}));
    if (!encoded) return;
    const std::string url = setRankUrl + *encoded;
    if (!FitsRequestLine(url, "the score submission")) return;
    client->Get(url, [](const zindle::HttpResponse& response) {
        if (response.error.empty() && response.statusCode >= 200 && response.statusCode < 300) {
            Log::Line("成功");
        } else {
            Log::Error("SetRank: the score was not accepted: " +
                       (response.error.empty() ? "status " + std::to_string(response.statusCode)
                                               : response.error));
        }
    });
}

void MyGameAnalyticsMgr::HostedDot(const std::string& eventName,
                                   const std::optional<Parameters>& parameters) {
    // Events without parameters are dropped without a log entry.
    if (!parameters || parameters->empty()) return;
    auto& engine = zindle::Engine::Current();
    if (!engine.HasService<zindle::sdk::AnalyticsSdk>()) {
        Log::Error("MyGameAnalyticsMgr: no hosted analytics SDK is installed");
        return;
    }
    engine.Service<zindle::sdk::AnalyticsSdk>().LogEvent(eventName, *parameters);
}

}  // namespace tovrin
