#pragma once
// The folders of saved odds: the private LZH work folder and the unpack folder SaveDir + "Tmp/".
#include <filesystem>
#include <string>

namespace tw {

struct SavedOddsFolders {
  std::filesystem::path OddsDir;  // the live PAT files
  std::filesystem::path SaveDir;  // the archives; the unpack folder is SaveDir + "Tmp/"
  std::filesystem::path WorkDir;  // LZH work folder; DefaultLzhWorkFolder() unless a test sets it
};

// <runtime dir or temp dir>/tarnwick-<uid>/Lzh: a folder only this user can enter (mode 0700),
// used instead of a shared system temp folder so that no other user can plant or read files.
std::filesystem::path DefaultLzhWorkFolder();

// SaveDir + "Tmp/": holds the files of the archive opened last.
std::filesystem::path UnpackFolder(const SavedOddsFolders& folders);

// Creates the work folder (private: mode 0700, owned by this user, not a link) and the unpack
// folder when missing, then deletes every file in the work folder and every file in the unpack
// folder. False (with error) when a folder cannot be created or the work folder is not private.
bool PrepareWorkFolders(const SavedOddsFolders& folders, std::string* error = nullptr);

// Removes every file (and, in the private work folder, every sub-folder) of a folder.
void EmptyFolder(const std::filesystem::path& folder, bool alsoSubfolders);

}  // namespace tw
