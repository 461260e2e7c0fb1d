#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's content so that a kill or power loss at any moment leaves either the old or
// the new content, never a mix: writes <path>.tmp in the same folder, flushes it to disk, renames
// it over the file and flushes the folder. The temporary is created afresh (O_EXCL | O_NOFOLLOW),
// so a link planted under its name is never written through, and a target that is there but is
// not a regular file (a device, a FIFO, a folder) is refused, never replaced. Blocking; never
// throws. False with `error` naming the file on failure (the old file is then untouched).
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Flushes a folder's entries (a rename or a new file in it) to disk. False with `error` on failure.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
