#pragma once
// Folders of this user alone: the per-user folder for the program's private work (locks, archive
// work folders) and the check that a folder is ours and closed to others.
#include <filesystem>

namespace tw {

// Creates dir with mode 0700 when missing; true when it is then a real folder (not a link) owned
// by this user that no one else can enter.
bool MakePrivateFolder(const std::filesystem::path& dir);

// "tarnwick-<uid>" under $XDG_RUNTIME_DIR when that is a folder, else under the temporary folder.
// Not made here: callers make it, and what they put below it, with MakePrivateFolder.
std::filesystem::path UserRuntimeFolder();

}  // namespace tw
