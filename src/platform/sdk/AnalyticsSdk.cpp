/*
 * Appends each event to the file as compact JSON, opening and closing the file on each call.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace zindle::sdk {

void FileAnalyticsSdk::LogEvent(const std::string& name, const Parameters& parameters) {
    nlohmann::ordered_json line = {{"event", name}, {"params", nlohmann::ordered_json::object()}};
    // A repeated key keeps only its last value.
    for (const auto& [key, value] : parameters) line["params"][key] = value;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Invalid UTF-8 is replaced, as dump() would otherwise throw; line breaks inside strings are
    // escaped.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::Error("analytics: cannot append to " + file_.string());
}

}  // namespace zindle::sdk
