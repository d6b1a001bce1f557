/*
 * Collects named entries in memory and turns them into a zip archive through libzip, either as a
 * string or as a file. AddEntry only checks and queues; compression happens in ToBytes, which
 * opens an archive over a memory source, adds the queued entries in order, closes it and reads the
 * source back. WriteTo builds on ToBytes and touches the disk only once the whole archive exists.
 */
#include "platform/resource/BundleWriter.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zindle {
namespace {

constexpr zip_uint32_t kDeflateLevel = 9;

// libzip writes nothing for an archive without entries; an empty archive is this end record.
const std::string kEmptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// Copies libzip's text into the exception, so callers may release the archive or source that owns
// `details` once this has thrown.
[[noreturn]] void Fail(const std::string& what, zip_error_t* details) {
    throw std::runtime_error("cannot build bundle: " + what + ": " + zip_error_strerror(details));
}

// Adds one entry with the fixed time and compression; the entry's bytes must outlive zip_close.
void AddTo(zip_t* archive, const std::string& name, const std::string& bytes) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) Fail(name, zip_get_error(archive));
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // The archive takes ownership of the source only when the add succeeds; after a failure it
    // must be freed here.
    if (index < 0) {
        zip_source_free(source);
        Fail(name, zip_get_error(archive));
    }
    auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_dostime(archive, at, BundleWriter::kDosTime, BundleWriter::kDosDate, 0) != 0) {
        Fail(name, zip_get_error(archive));
    }
}

// Takes the size from the source's stat, allocates that much and reads once; a count differing
// from the size is an error, so a short archive is not returned.
std::string ReadAll(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_open(source) != 0) Fail("reading back", zip_source_error(source));
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_source_close(source);
        Fail("reading back", zip_source_error(source));
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_int64_t got = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        Fail("reading back", zip_source_error(source));
    }
    return bytes;
}

}  // namespace

void BundleWriter::AddEntry(std::string name, std::string bytes) {
    if (name.empty()) throw std::invalid_argument("bundle entry name is empty");
    // The set gets a copy of the name, since the original is moved into the entry list below.
    if (!names_.insert(name).second) {
        throw std::invalid_argument("bundle entry added twice: " + name);
    }
    entries_.emplace_back(std::move(name), std::move(bytes));
}

std::string BundleWriter::ToBytes() const {
    if (entries_.empty()) return kEmptyArchive;
    zip_error_t details;
    zip_error_init(&details);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &details);
    if (!target) Fail("memory", &details);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &details);
    // A failed open leaves the source with the caller, so it is released here.
    if (!archive) {
        zip_source_free(target);
        Fail("memory", &details);
    }
    zip_error_fini(&details);
    // Keep the target alive past zip_close, which would otherwise free it with the archive.
    zip_source_keep(target);
    try {
        for (const auto& [name, bytes] : entries_) AddTo(archive, name, bytes);
        // Deflating happens in this call, which reads the buffers inside entries_. A successful
        // close frees the archive; a failed one leaves it open for the handler below to discard.
        if (zip_close(archive) != 0) Fail("writing", zip_get_error(archive));
    } catch (...) {
        // Discarding drops the archive's reference to the target, and the free after it drops the
        // one added by zip_source_keep.
        zip_discard(archive);
        zip_source_free(target);
        throw;
    }
    std::string bytes;
    try {
        bytes = ReadAll(target);
    } catch (...) {
        zip_source_free(target);
        throw;
    }
    zip_source_free(target);
    return bytes;
}

void BundleWriter::WriteTo(const std::filesystem::path& path) const {
    std::string bytes = ToBytes();
    // Written beside the target and renamed into place, so a reader never sees half a bundle.
    std::filesystem::path temporary = path;
    // Appends to the whole file name, so "a.zip" becomes "a.zip.part" in the same folder and the
    // rename stays within one directory.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check flushes buffered data, so a write that fails only then, such as
        // on a full disk, is still noticed.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write bundle " + path.string());
        }
    }
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write bundle " + path.string() + ": " + failed.message());
    }
}

}  // namespace zindle
