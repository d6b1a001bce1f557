// MyGameAnalyticsMgr: event records, the leaderboard and the message encoding helpers.
// A record's parameter object is handed over as a JsonObject or as JSON object text
// (cjson.encode makes it), so its member order survives; hosted events take an array of {name,
// value} pairs.

#include <optional>

#include "platform/base/BoundedJson.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "script/JsonObject.h"
#include "script/bindings/Registrations.h"
#include "services/MyGameAnalyticsMgr.h"

namespace tovrin::bindings {

namespace {

using zindle::lua::ScriptValue;
using M = MyGameAnalyticsMgr;

/// nil for none; a JsonObject or JSON text that is not an object is logged and counts as none.
std::optional<nlohmann::ordered_json> ParamOf(const ScriptValue& value) {
    if (value.IsNil()) return std::nullopt;
    if (auto* object = zindle::lua::ScriptConvert<JsonObject*>::From(value)) {
        if (object->IsArray()) {
            zindle::Log::Error("MyGameAnalyticsMgr.Dot: the parameter is a JSON array");
            return std::nullopt;
        }
        return object->Value();
    }
    bool tooDeep = false;
    auto parsed = zindle::ParseBoundedJson<nlohmann::ordered_json>(value.AsString(), &tooDeep);
    if (tooDeep) {
        zindle::Log::Error(
            "MyGameAnalyticsMgr.Dot: the parameter nests arrays and objects deeper "
            "than " +
            std::to_string(zindle::kMaxJsonNesting) + " levels");
        return std::nullopt;
    }
    if (parsed.is_discarded() || !parsed.is_object()) {
        zindle::Log::Error("MyGameAnalyticsMgr.Dot: the parameter is not a JSON object text");
        return std::nullopt;
    }
    return parsed;
}

std::optional<M::Parameters> ParametersOf(const ScriptValue& value) {
    if (value.IsNil()) return std::nullopt;
    M::Parameters parameters;
    for (const auto& entry : value.AsArray()) {
        const auto pair = entry.AsArray();
        if (pair.size() < 2) continue;
        parameters.emplace_back(pair[0].AsString(), pair[1].AsString());
    }
    return parameters;
}

}  // namespace

void RegisterMyGameAnalyticsMgr(ScriptHost& host) {
    host.Module(zindle::lua::kGlobalModule)
        .Class<M>("MyGameAnalyticsMgr")
        .StaticMethod("GetInstance", [] { return &M::GetInstance(); })
        .Method("HostedDot",
                [](M& self, const std::string& eventName, const ScriptValue& parameters) {
                    self.HostedDot(eventName, ParametersOf(parameters));
                })
        .Method("Dot",
                [](M& self, int type, const ScriptValue& param) { self.Dot(type, ParamOf(param)); })
        .Method("GetRank", &M::GetRank)
        .Method("SetRank", &M::SetRank)
        .StaticMethod("UrlEncode", &M::UrlEncode)
        .StaticMethod("EncodeBase64", &M::EncodeBase64)
        .StaticMethod("DecodeBase64", &M::DecodeBase64)
        .StaticMethod("Encrypt", &M::Encrypt)
        .StaticMethod("Decrypt", &M::Decrypt)
        .StaticProperty("iv", &M::iv)
        .StaticProperty("AesKey", &M::AesKey)
        .Property("dotUrl", &M::dotUrl)
        .Property("getRankUrl", &M::getRankUrl)
        .Property("setRankUrl", &M::setRankUrl);
}

}  // namespace tovrin::bindings
