#pragma once
// How web-request addresses name files on this machine.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zindle {

/// The local file a "file://" or "jar:file://" address names; nullopt for any other address.
///
/// - "file://" followed by a path: the path, with any run of leading "/" taken as one, so
///   "file:///home/x/a.txt" and "file:////home/x/a.txt" both name /home/x/a.txt. A leading
///   "localhost/" host is dropped; any other text is taken as a path as it stands.
/// - "jar:file://ARCHIVE!/INNER" (packaged content on a phone): on this desktop build the
///   archive is a folder, so the address names ARCHIVE/INNER, for example
///   "jar:file:///opt/game!/assets/files.txt" names /opt/game/assets/files.txt.
/// Addresses are raw paths: no percent-decoding, and "?" or "#" are part of the file name. The
/// scheme is matched without regard to case.
std::optional<std::filesystem::path> LocalPathOfAddress(std::string_view address);

/// Whether the address starts with "http://" or "https://" (any case).
bool IsHttpAddress(std::string_view address);

}  // namespace zindle
