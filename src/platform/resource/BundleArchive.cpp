#include "platform/resource/BundleArchive.h"

#include "platform/base/ErrorOut.h"

#include <zip.h>

#include <algorithm>
#include <array>

namespace zindle {
namespace {

// ZIP_CHECKCONS makes libzip compare the central directory with the local headers, so damage
// is found at open time rather than at some later read.
constexpr int kOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

// A damaged directory can claim any size; reserving at most this much keeps a lying header from
// turning into a huge allocation before the read itself fails.
constexpr zip_uint64_t kMaxReserve = 16u << 20;

std::string ErrorText(int code) {
    zip_error_t details;
    zip_error_init_with_code(&details, code);
    std::string text = zip_error_strerror(&details);
    zip_error_fini(&details);
    return text;
}

std::string ErrorText(zip_error_t* details) {
    return zip_error_strerror(details);
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& path,
                                                       std::string* error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), kOpenFlags, &code);
    if (!archive) {
        SetError(error, path.string() + ": " + ErrorText(code));
        return nullptr;
    }
    std::unique_ptr<BundleArchive> bundle(new BundleArchive());
    bundle->archive_ = archive;
    return bundle;
}

std::unique_ptr<BundleArchive> BundleArchive::OpenMemory(std::string bytes, std::string* error) {
    // libzip takes an empty buffer for a new, empty archive; as input it is a failed read.
    if (bytes.empty()) {
        SetError(error, "bundle in memory: no bytes, not a zip archive");
        return nullptr;
    }
    std::unique_ptr<BundleArchive> bundle(new BundleArchive());
    // The source must point at the archive's own copy, which never moves afterwards.
    bundle->bytes_ = std::move(bytes);
    zip_error_t details;
    zip_error_init(&details);
    zip_source_t* source =
        zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &details);
    if (!source) {
        SetError(error, "bundle in memory: " + ErrorText(&details));
        zip_error_fini(&details);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, kOpenFlags, &details);
    if (!archive) {
        // On failure the source is still ours to free.
        zip_source_free(source);
        SetError(error, "bundle in memory: " + ErrorText(&details));
        zip_error_fini(&details);
        return nullptr;
    }
    zip_error_fini(&details);
    bundle->archive_ = archive;
    return bundle;
}

BundleArchive::~BundleArchive() {
    Close();
}

void BundleArchive::Close() {
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    bytes_.clear();
    bytes_.shrink_to_fit();
}

std::vector<std::string> BundleArchive::EntryNames() const {
    std::vector<std::string> names;
    if (!archive_) return names;
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (name) names.emplace_back(name);
    }
    return names;
}

bool BundleArchive::HasEntry(std::string_view name) const {
    if (!archive_) return false;
    return zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

std::optional<std::string> BundleArchive::ReadEntry(std::string_view name,
                                                    std::string* error) const {
    std::string key(name);
    if (!archive_) {
        SetError(error, key + ": bundle is closed");
        return std::nullopt;
    }
    zip_int64_t index = zip_name_locate(archive_, key.c_str(), 0);
    if (index < 0) {
        SetError(error, key + ": no such entry");
        return std::nullopt;
    }
    auto at = static_cast<zip_uint64_t>(index);
    zip_file_t* file = zip_fopen_index(archive_, at, 0);
    if (!file) {
        SetError(error, key + ": " + ErrorText(zip_get_error(archive_)));
        return std::nullopt;
    }
    std::string bytes;
    zip_stat_t stat;
    if (zip_stat_index(archive_, at, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        bytes.reserve(static_cast<std::size_t>(std::min(stat.size, kMaxReserve)));
    }
    // libzip verifies the checksum when the last chunk has been read, so a damaged entry fails
    // here rather than handing back wrong bytes.
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0) {
            SetError(error, key + ": " + ErrorText(zip_file_get_error(file)));
            zip_fclose(file);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    int closed = zip_fclose(file);
    if (closed != 0) {
        SetError(error, key + ": " + ErrorText(closed));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zindle
