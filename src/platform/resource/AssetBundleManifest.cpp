/*
 * Reads, checks and writes the bundle manifest, and answers questions about the hash and
 * dependencies of a bundle. Parse builds a complete list of records and creates the manifest only
 * when every check has passed, so a failed parse yields no partial object. The lookups go through
 * Find, and a bundle that is not listed gives an empty or default value rather than an error.
 * ToJson writes the same members that Parse reads.
 */
#include "platform/resource/AssetBundleManifest.h"

#include "platform/base/BoundedJson.h"
#include "platform/base/ErrorOut.h"

#include <set>

#include <nlohmann/json.hpp>

namespace zindle {
namespace {

using Json = nlohmann::ordered_json;

// Appends the strings under `key` to `names`. A missing key counts as an empty list and succeeds.
// On a false return `names` may already hold the items before the bad one, so the caller has to
// discard the record.
bool ReadNames(const Json& record, const char* key, std::vector<std::string>& names) {
    if (!record.contains(key)) return true;
    const Json& list = record.at(key);
    if (!list.is_array()) return false;
    for (const Json& name : list) {
        if (!name.is_string()) return false;
        names.push_back(name.get<std::string>());
    }
    return true;
}

}  // namespace

// Sets the same fixed asset name as the other constructor, so a manifest is named alike whether it
// starts empty or with records.
AssetBundleManifest::AssetBundleManifest() {
    SetName(std::string(kAssetName));
}

AssetBundleManifest::AssetBundleManifest(std::vector<BundleRecord> bundles)
    : bundles_(std::move(bundles)) {
    SetName(std::string(kAssetName));
}

// Stops at the first problem and reports only that one. An empty "bundles" array is valid and
// gives a manifest with no records.
std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text,
                                                                std::string* error) {
    Json json = ParseBoundedJson<Json>(text);
    if (json.is_discarded() || !json.is_object() || !json.contains("bundles") ||
        !json.at("bundles").is_array()) {
        SetError(error, "not a bundle manifest (expected {\"bundles\": [...]})");
        return nullptr;
    }
    std::vector<BundleRecord> records;
    std::set<std::string> names;
    for (const Json& entry : json.at("bundles")) {
        if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string() ||
            !entry.contains("hash") || !entry.at("hash").is_string()) {
            SetError(error, "a manifest record lacks its \"name\" or \"hash\"");
            return nullptr;
        }
        BundleRecord record;
        record.name = entry.at("name").get<std::string>();
        auto hash = Hash128::Parse(entry.at("hash").get<std::string>());
        if (!hash) {
            SetError(error, record.name + ": the hash is not 32 hexadecimal digits");
            return nullptr;
        }
        record.hash = *hash;
        if (!ReadNames(entry, "dependencies", record.dependencies) ||
            !ReadNames(entry, "allDependencies", record.allDependencies)) {
            SetError(error, record.name + ": dependencies must be lists of bundle names");
            return nullptr;
        }
        // The set catches duplicates as records arrive and later serves as the list of known names
        // for the dependency check.
        if (!names.insert(record.name).second) {
            SetError(error, record.name + " is listed twice");
            return nullptr;
        }
        records.push_back(std::move(record));
    }
    // This needs a second pass because a record may name a bundle that comes later: with A first
    // and depending on B, B is not yet in `names` when A is read. Only membership is tested;
    // allDependencies is kept as stored, not worked out from the direct lists.
    for (const BundleRecord& record : records) {
        for (const auto* list : {&record.dependencies, &record.allDependencies}) {
            for (const std::string& dependency : *list) {
                if (!names.count(dependency)) {
                    SetError(error, record.name + " depends on " + dependency +
                                        ", which the manifest does not list");
                    return nullptr;
                }
            }
        }
    }
    return std::make_shared<AssetBundleManifest>(std::move(records));
}

// The ordered JSON type keeps members in insertion order, so the assignments below fix the layout
// of the output. Reordering them would change the text for the same records. Both dependency lists
// are written even when empty.
std::string AssetBundleManifest::ToJson() const {
    Json list = Json::array();
    for (const BundleRecord& record : bundles_) {
        Json entry = Json::object();
        entry["name"] = record.name;
        entry["hash"] = record.hash.ToString();
        entry["dependencies"] = record.dependencies;
        entry["allDependencies"] = record.allDependencies;
        list.push_back(std::move(entry));
    }
    Json json = Json::object();
    json["bundles"] = std::move(list);
    return json.dump(2) + "\n";
}

// Returns copies, so the names stay usable after the manifest is gone.
std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(bundles_.size());
    for (const BundleRecord& record : bundles_) names.push_back(record.name);
    return names;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
    const BundleRecord* record = Find(bundle);
    return record ? record->hash : Hash128();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const BundleRecord* record = Find(bundle);
    return record ? record->dependencies : std::vector<std::string>{};
}

// Returns the stored list without walking the graph, so its order is the one the manifest was
// built with.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    const BundleRecord* record = Find(bundle);
    return record ? record->allDependencies : std::vector<std::string>{};
}

// A linear search that returns the first match. The pointer refers into bundles_ and must not
// outlive the manifest; the public getters copy out of it.
const AssetBundleManifest::BundleRecord* AssetBundleManifest::Find(std::string_view bundle) const {
    for (const BundleRecord& record : bundles_) {
        if (record.name == bundle) return &record;
    }
    return nullptr;
}

}  // namespace zindle
