#include "patdata/saved/saved_odds.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "patdata/readers/text_functions.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

// Regular files of the folder whose names match prefix + "*" + suffix ignoring case, in name order.
std::vector<fs::path> MatchingFiles(const fs::path& folder, const std::string& prefix, const std::string& suffix) {
  std::vector<fs::path> out;
  const std::string p = LowerAscii(prefix), s = LowerAscii(suffix);
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (!item.is_regular_file(ignored)) continue;
    const std::string name = LowerAscii(item.path().filename().string());
    if (name.size() >= p.size() + s.size() && name.compare(0, p.size(), p) == 0 &&
        name.compare(name.size() - s.size(), s.size(), s) == 0)
      out.push_back(item.path());
  }
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return out;
}

// The first line of a file: its bytes up to the first CR or LF.
std::string FirstLine(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (auto cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
  return line;
}

bool HasAnyFile(const fs::path& folder) {
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (item.is_regular_file(ignored)) return true;
  }
  return false;
}

// True when the archive lists only files without a folder part (no "/" or "\\" in a name, no
// folder entries).
bool IsFlatArchive(Archiver& archiver, const fs::path& archive) {
  std::vector<ArchiveEntry> entries;
  if (!archiver.List(archive, entries).ok) return false;
  return std::none_of(entries.begin(), entries.end(), [](const ArchiveEntry& e) {
    return e.isDirectory || e.name.find_first_of("/\\") != std::string::npos;
  });
}

}  // namespace

SaveOddsReport SaveOddsArchives(const SavedOddsFolders& folders, Archiver& archiver) {
  SaveOddsReport report;
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) {
    report.errors.push_back(error);
    return report;
  }
  const std::string prefixes = kSavedPrefixes;
  for (const auto& venue : VenueTable()) {
    const std::string h = venue.codeText;
    bool any = false;
    for (const char* p : {"De-", "Zo-", "Uo-", "So-", "Yo-"})
      any = any || !MatchingFiles(folders.OddsDir, p + h, ".jra").empty();
    if (!any) continue;

    std::optional<fs::path> lastCopied;
    std::string lastExtension;
    for (std::size_t i = 0; i + 1 < prefixes.size(); i += 2) {
      const std::string prefix = prefixes.substr(i, 2);
      for (const auto& file : MatchingFiles(folders.OddsDir, prefix + "-" + h, ".jra")) {
        auto stored = StoredFileName(file.filename().string());
        if (!stored) continue;
        std::error_code ec;
        fs::copy_file(file, folders.WorkDir / *stored, fs::copy_options::overwrite_existing, ec);
        if (ec) continue;
        lastCopied = file;
        lastExtension = StoredExtension(prefix);
      }
    }
    if (!lastCopied || !HasAnyFile(folders.WorkDir)) continue;
    const std::string archiveName = ArchiveNameFromRecord(FirstLine(*lastCopied), lastExtension);
    const fs::path packed = folders.WorkDir / archiveName;
    ArchiveResult result = archiver.MoveFolderIntoArchive(packed, folders.WorkDir);
    std::error_code ec;
    if (!result.ok) report.errors.push_back(archiveName + ": " + result.error);
    // An archive that was made is kept even when removing the packed copies failed.
    if (fs::is_regular_file(packed, ec)) {
      const fs::path target = folders.SaveDir / archiveName;
      fs::copy_file(packed, target, fs::copy_options::overwrite_existing, ec);
      if (ec)
        report.errors.push_back(archiveName + ": " + ec.message());
      else
        report.archives.push_back(target);
    } else if (result.ok) {
      report.errors.push_back(archiveName + ": archive not made");
    }
    // Whatever happened, the next venue starts from an empty work folder.
    EmptyFolder(folders.WorkDir, true);
  }
  return report;
}

ArchiveResult ExtractArchive(const SavedOddsFolders& folders, Archiver& archiver, const fs::path& archive) {
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) return ArchiveResult::Fail(error);
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) return ArchiveResult::Fail("archive not found: " + archive.string());
  const fs::path copy = folders.WorkDir / archive.filename();
  fs::copy_file(archive, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return ArchiveResult::Fail("cannot copy " + archive.string() + ": " + ec.message());
  // An archive of plain files (every saved day) is unpacked straight into the unpack folder,
  // which PrepareWorkFolders left without files: the same files end up there as through the work
  // folder, without moving each one over. Any other archive goes through the work folder, of which
  // only the files directly inside reach the unpack folder.
  const bool flat = IsFlatArchive(archiver, copy);
  ArchiveResult result = archiver.ExtractAll(copy, flat ? UnpackFolder(folders) : folders.WorkDir);
  // ".lzh" files (the copy, and archives inside the archive) are not kept.
  for (const auto& item : fs::directory_iterator(flat ? UnpackFolder(folders) : folders.WorkDir, ec)) {
    std::error_code ignored;
    if (!item.is_regular_file(ignored) || item.is_symlink(ignored)) continue;
    const std::string name = LowerAscii(item.path().filename().string());
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lzh") == 0) {
      fs::remove(item.path(), ignored);
      continue;
    }
    if (flat) continue;
    // From the work folder the files are moved when both folders are on one file system, copied
    // otherwise.
    const fs::path target = UnpackFolder(folders) / item.path().filename();
    std::error_code moved;
    fs::rename(item.path(), target, moved);
    if (moved) fs::copy_file(item.path(), target, fs::copy_options::overwrite_existing, ignored);
  }
  EmptyFolder(folders.WorkDir, true);
  return result;
}

std::optional<std::vector<std::string>> ListSavedRaces(const SavedOddsFolders& folders, RaceState& state) {
  const fs::path unpack = UnpackFolder(folders);
  if (!HasAnyFile(unpack)) return std::nullopt;
  const auto wakFiles = MatchingFiles(unpack, "", ".wak");
  const std::string day = wakFiles.empty() ? std::string() : SavedDayPrefix(wakFiles.front().filename().string());
  std::vector<std::string> races{kSavedListHeader};
  if (!state.CurWak) state.CurWak = std::make_unique<pWak>();
  for (int r = 1; r <= 12; ++r) {
    const std::string key = day + (r < 10 ? "0" : "") + std::to_string(r);
    state.CurWak->Pat_Wak((unpack / (key + ".wak")).string(), state);
    if (state.WakLoaded) races.push_back(key);
  }
  return races;
}

std::optional<std::vector<std::string>> OpenSavedOdds(const SavedOddsFolders& folders, Archiver& archiver,
                                                      Dialogs& dialogs, RaceState& state) {
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) {
    dialogs.ShowMessage(error, "", MessageIcon::Error, MessageButtons::Ok);
    return std::nullopt;
  }
  const std::string chosen = dialogs.ChooseOpenFile(kOpenDialogTitle, folders.SaveDir.string(), kOpenDialogFilter);
  if (chosen.empty()) return std::nullopt;
  ArchiveResult result = ExtractArchive(folders, archiver, chosen);
  state.CurWak = std::make_unique<pWak>();
  if (!result.ok) dialogs.ShowMessage(result.error, "", MessageIcon::Error, MessageButtons::Ok);
  if (!result.skipped.empty()) {
    std::string text = "次のファイルは安全のため展開しませんでした:";
    for (const auto& name : result.skipped) text += "\n" + name;
    dialogs.ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
  }
  return ListSavedRaces(folders, state);
}

}  // namespace tw
