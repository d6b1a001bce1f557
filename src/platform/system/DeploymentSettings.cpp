/*
 * Loads a flat JSON file once and answers typed lookups from it. Load checks the whole document
 * before storing it, so the getters can rely on each value being a text, a number or a boolean.
 * The getters share one lookup and fall back to the caller's default, while problems with the file
 * itself are thrown as errors that name it.
 */
#include "platform/system/DeploymentSettings.h"

#include "platform/system/QuotedPath.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zindle {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
    throw DeploymentSettingsError("Deployment settings file " + QuotedPath(file) + " " + problem);
}

}  // namespace

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& appDataPath) {
    DeploymentSettings settings;
    settings.file_ = appDataPath / RelativePath;
    std::error_code error;
    // The error-code overload does not throw: a file that is merely missing leaves the code clear,
    // while a failed check, such as a folder that may not be searched, sets it.
    if (!std::filesystem::exists(settings.file_, error)) {
        if (error) Fail(settings.file_, "cannot be checked: " + error.message());
        // The path is already stored but fileFound_ is still false, which lets Describe name the
        // file that was looked for.
        return settings;
    }
    if (std::filesystem::is_directory(settings.file_, error)) Fail(settings.file_, "is a folder");

    std::ifstream in(settings.file_, std::ios::binary);
    if (!in) Fail(settings.file_, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();

    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::parse_error& parse) {
        Fail(settings.file_, std::string("is not valid JSON: ") + parse.what());
    }
    if (!document.is_object()) Fail(settings.file_, "has a top level that is not an object");
    for (auto& [key, value] : document.items())
        if (value.is_structured() || value.is_null())
            Fail(settings.file_, "has a value for \"" + key + "\" that is not a text or a number");

    settings.values_ = std::move(document);
    settings.fileFound_ = true;
    return settings;
}

const nlohmann::ordered_json* DeploymentSettings::Find(std::string_view key) const {
    auto found = values_.find(key);
    // Points into values_, so it is valid only as long as this object keeps its values.
    return found == values_.end() ? nullptr : &*found;
}

std::string DeploymentSettings::GetString(std::string_view key,
                                          std::string_view defaultValue) const {
    const auto* value = Find(key);
    if (!value) return std::string(defaultValue);
    // Dumping a text would add JSON quotes, so texts are returned directly; the number 8080
    // becomes "8080" and true becomes "true".
    return value->is_string() ? value->get<std::string>() : value->dump();
}

std::int64_t DeploymentSettings::GetInt(std::string_view key, std::int64_t defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so 9223372036854775808, one above
        // the signed maximum, must be caught before the conversion would turn it negative.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return defaultValue;
        return value->get<std::int64_t>();
    }
    if (!value->is_string()) return defaultValue;
    const std::string& text = value->get_ref<const std::string&>();
    std::int64_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The parse must use up the whole text: "-5" gives -5, but "12px" stops at the "p" and gives
    // the default, as do "+5" and " 5".
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return defaultValue;
    return parsed;
}

bool DeploymentSettings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string DeploymentSettings::Describe() const {
    if (file_.empty()) return "Deployment settings: none";
    if (!fileFound_) return "Deployment settings: none (" + QuotedPath(file_) + " not found)";
    std::string keys;
    for (auto& [key, value] : values_.items()) keys += (keys.empty() ? "" : ", ") + key;
    return "Deployment settings from " + QuotedPath(file_) + ": " +
           (keys.empty() ? std::string("no keys") : keys);
}

}  // namespace zindle
