#pragma once
// Saving the day's PAT files as one LZH archive per venue, and opening a saved archive again so
// that its races load like live ones (saved keys such as '東京２日01').
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "patdata/readers/memory_folder.h"
#include "patdata/readers/race.h"
#include "patdata/saved/stored_names.h"
#include "patdata/saved/work_folders.h"
#include "platform/archiver.h"
#include "platform/dialogs.h"

namespace tw {

struct SaveOddsReport {
  std::vector<std::filesystem::path> archives;  // written to SaveDir, in venue order
  std::vector<std::string> errors;              // one line per venue that could not be packed
};

// For each venue code 1..10 with a "De-", "Zo-", "Uo-", "So-" or "Yo-" file in OddsDir: copies
// every PAT file of the venue (prefixes in the order De Zo Uo So Yo Ut Ks, each in name order)
// into this run's own work folder (LzhWorkFolder) under its stored name, names the archive from
// the last file copied and moves the work folder into the archive of that name in SaveDir: an
// archive already there keeps the entries the new files do not replace. Reported as errors (the
// PAT files always stay in OddsDir): an odds folder that cannot be read, a PAT file that cannot be
// read (the rest of its venue is saved), a venue whose files name an archive that another venue
// formed earlier in the same run (that venue is not saved), a venue that could not be packed (its
// copies are removed, so that they never end up in the next venue's archive) and an archive that,
// read back, lacks a file the run copied. Nothing is made for an empty odds folder.
SaveOddsReport SaveOddsArchives(const SavedOddsFolders& folders, Archiver& archiver);

// Unpacks an archive into the unpack folder: from a copy in this opening's own work folder
// (LzhWorkFolder), straight into the unpack folder when the archive holds only plain files, else
// through the work folder, of which only the files directly inside are kept; ".lzh" entries are
// dropped. The unpack folder is emptied of files first, even when the archive does not exist; when
// it is a link, nothing is done.
ArchiveResult ExtractArchive(const SavedOddsFolders& folders, Archiver& archiver, const std::filesystem::path& archive);

// Unpacks an archive into memory (LzhArchiver::ReadFiles).
using ArchiveFilesReader = std::function<ArchiveResult(const std::filesystem::path&, std::vector<ArchiveFile>&)>;

// What ExtractArchive leaves in the unpack folder, into memory instead, with the same result:
// the files directly at the archive's top, ".lzh" files left out; nothing when the archive is
// not there or cannot be unpacked. Nothing is written to disk. files is emptied first.
ArchiveResult ReadArchiveIntoMemory(const std::filesystem::path& archive, const ArchiveFilesReader& read,
                                    MemoryFolder& files);

inline constexpr const char* kOpenDialogTitle = "ファイルを開く";
inline constexpr const char* kOpenDialogFilter = "全てのLZHﾌｧｲﾙ (*.lzh *.LZH)";
inline constexpr const char* kSavedListHeader = "保存オッズ";

// The saved-race list of the unpack folder: "保存オッズ", then '東京２日01' .. for each race
// r = 1..12 of the day of the first ".wak" file (name order) whose win odds load into
// state.CurWak. Afterwards CurWak, WakLoaded and RunnerCount are those of the last race tried.
// Nothing when the unpack folder holds no file.
std::optional<std::vector<std::string>> ListSavedRaces(const SavedOddsFolders& folders, RaceState& state);

// Asks for an archive (title "ファイルを開く", start folder SaveDir, any ".lzh"), unpacks it,
// replaces state.CurWak by a new reader and returns the saved-race list for the race-card
// window. Nothing when the dialog is cancelled (the unpack folder is then left empty) or the
// archive left no file; unpack errors and refused entries are reported through the dialogs.
std::optional<std::vector<std::string>> OpenSavedOdds(const SavedOddsFolders& folders, Archiver& archiver,
                                                      Dialogs& dialogs, RaceState& state);

}  // namespace tw
