#pragma once
// The game's client of its statistics server: encrypted event records, leaderboard reads and
// score submissions, each the query of one HTTP GET; and named events for the hosted analytics
// SDK. A lazily made singleton that only the scripts call, on the main thread.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/ScriptFunction.h"

namespace zindle {
class DeploymentSettings;
class HttpClient;
}  // namespace zindle

namespace tovrin {

class MyGameAnalyticsMgr : public std::enable_shared_from_this<MyGameAnalyticsMgr> {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    /// Deployment keys of the settings.
    static constexpr const char* kServerUrlKey = "statisticsServerUrl";
    static constexpr const char* kAesKeyKey = "aesKey";
    static constexpr const char* kIvKey = "aesIv";
    /// The game id of every message.
    static constexpr int kGameId = 1003;
    /// The longest request line ("GET ", the path and query, " HTTP/1.1") the statistics server
    /// takes; a longer one would be refused, so it is not sent.
    static constexpr size_t kMaxRequestLine = 64 * 1024;

    /// The one instance, made on first use with the URLs of the configured server.
    static MyGameAnalyticsMgr& GetInstance();
    /// Takes the server address, the key and the IV from the deployment; forgets the instance,
    /// as a new process would start.
    static void Configure(const zindle::DeploymentSettings& deployment);
    static void ResetForNewProcess();

    /// Sends one event record; nothing when `type` <= 0 or `param` is absent.
    void Dot(int type, const std::optional<nlohmann::ordered_json>& param);
    /// Sends a leaderboard read; its reply goes to the function stored last. Always nullopt.
    std::optional<std::string> GetRank(int topnum, zindle::lua::ScriptFunction callback);
    void SetRank(const std::string& cenum, const std::string& level);
    /// Logs the event through the hosted analytics SDK; nothing without parameters.
    void HostedDot(const std::string& eventName, const std::optional<Parameters>& parameters);

    static int GetVersion();
    static std::int64_t GenerateIntID();
    /// Base64 of `encryptStr` under AES-CBC with `key` and the IV setting. Throws
    /// std::invalid_argument when the key or the IV has a length AES does not take.
    static std::string Encrypt(const std::string& encryptStr, const std::string& key);
    /// Throws std::invalid_argument for text that is not Base64 or does not decrypt.
    static std::string Decrypt(const std::string& decryptStr, const std::string& key);
    static std::string UrlEncode(const std::string& str);
    /// Encodings: "utf-8", "ascii", "utf-16" / "unicode" (little-endian), "latin1"; case and
    /// dashes do not matter. Another name throws std::invalid_argument.
    static std::string EncodeBase64(const std::string& code_type, const std::string& code);
    static std::string DecodeBase64(const std::string& code_type, const std::string& code);

    /// The JSON text of a record, before encryption (for the server side and tests).
    std::string RecordText(int type, const nlohmann::ordered_json& param) const;

    std::string dotUrl;
    std::string getRankUrl;
    std::string setRankUrl;
    zindle::lua::ScriptFunction GetRankCallBack;
    static std::string AesKey;
    static std::string iv;

  private:
    MyGameAnalyticsMgr();
    /// The message encoding of the JSON text, shared by the three requests; empty (logged) when
    /// the key or the IV setting cannot serve.
    static std::optional<std::string> EncodeMessage(const std::string& text);
    static zindle::HttpClient* Client();
    /// Whether the GET of `url` fits the server's request line; logs an error naming `what`
    /// when it does not.
    static bool FitsRequestLine(const std::string& url, const std::string& what);

    static std::shared_ptr<MyGameAnalyticsMgr> instance_;
    static std::string baseUrl_;
};

}  // namespace tovrin
