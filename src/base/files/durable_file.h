#pragma once
// Files that are either written whole or not at all: the bytes go to a temporary file beside the
// final name, are flushed to disk, and only then take the final name.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace tw {

// Writes bytes to a new temporary file in folder (its name starts with prefix), with the given
// mode, flushed to disk. Returns 0 and sets temporary, or returns an errno value (and leaves
// nothing behind).
int WriteTemporaryFile(const std::filesystem::path& folder, std::string_view prefix, std::string_view bytes,
                       mode_t mode, std::filesystem::path& temporary);

// Gives the temporary file the target's name, replacing an existing file, and makes the rename
// durable. Returns 0 or an errno value; on failure the temporary file is removed and the target
// is left as it was.
int ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

// Gives the temporary file the target's name only when no file has that name. Returns 0, EEXIST
// when the name is taken (the temporary file is kept for another try), or another errno value.
int RenameNoReplace(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace tw
