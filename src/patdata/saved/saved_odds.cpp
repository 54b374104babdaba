#include "patdata/saved/saved_odds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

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

bool IsLzhName(const std::string& name) {
  const std::string lower = LowerAscii(name);
  return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".lzh") == 0;
}

// Which file a name stands for (not following a link), to tell whether it was replaced.
struct FileIdentity {
  bool exists = false;
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {true, S_ISREG(st.st_mode), st.st_dev, st.st_ino};
}

// The names of the plain files (not links) directly in the folder open as dir.
std::vector<std::string> PlainFilesAt(int dir) {
  std::vector<std::string> names;
  DIR* listing = ::fdopendir(::dup(dir));
  if (!listing) return names;
  ::rewinddir(listing);  // the copy shares its reading position with dir
  while (const dirent* entry = ::readdir(listing)) {
    struct stat st {};
    if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

// Copies a file whole, reading it to its end (a file that claims no size is read too). What went
// wrong, if anything.
std::string CopyWhole(const fs::path& from, const fs::path& to) {
  auto errorText = [](int error) { return std::generic_category().message(error); };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return "cannot read " + from.string() + " (" + errorText(errno) + ")";
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return "cannot copy " + from.string() + " (" + errorText(error) + ")";
  }
  std::string why;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read " + from.string() + " (" + errorText(errno) + ")";
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n && why.empty();) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        why = "cannot copy " + from.string() + " (" + errorText(w < 0 ? errno : EIO) + ")";
      else
        done += w;
    }
    if (!why.empty()) break;
  }
  ::close(in);
  if (::close(out) != 0 && why.empty()) why = "cannot copy " + from.string() + " (" + errorText(errno) + ")";
  if (!why.empty()) ::unlink(to.c_str());
  return why;
}

// Moves a file of the work folder into the folder open as dir: renamed when both lie on one file
// system, else copied (never through a link at the new name) and removed.
void MoveIntoFolder(const fs::path& from, int dir, const std::string& name) {
  if (::renameat(AT_FDCWD, from.c_str(), dir, name.c_str()) == 0) return;
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return;
  const int out = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out >= 0) {
    char buffer[65536];
    bool good = true;
    for (ssize_t n; good && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
      if (n < 0) {
        good = errno == EINTR;
        continue;
      }
      for (ssize_t done = 0; good && done < n;) {
        const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
        good = w > 0 || (w < 0 && errno == EINTR);
        if (w > 0) done += w;
      }
    }
    struct stat st {};
    if (good && ::fstat(in, &st) == 0) {
      struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
      ::futimens(out, times);
    }
    ::close(out);
    if (!good) ::unlinkat(dir, name.c_str(), 0);
  }
  ::close(in);
  ::unlink(from.c_str());
}

}  // namespace

SaveOddsReport SaveOddsArchives(const SavedOddsFolders& folders, Archiver& archiver) {
  SaveOddsReport report;
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) {
    report.errors.push_back(error);
    return report;
  }
  {
    std::error_code ec;
    fs::directory_iterator probe(folders.OddsDir, ec);
    if (ec) {
      report.errors.push_back("odds folder " + folders.OddsDir.string() + ": " +
                              (ec == std::errc::no_such_file_or_directory ? std::string("not found") : ec.message()));
      return report;
    }
  }
  // This run's own work folder: no other save or opening puts files there or takes them away.
  const LzhWorkFolder work = LzhWorkFolder::Make(folders.WorkDir, &error);
  if (!work.ok()) {
    report.errors.push_back(error);
    return report;
  }
  // Within one run an archive name belongs to the venue that formed it first: the files of another
  // venue naming the same archive (their records say so) never go into it or replace it.
  std::map<std::string, std::string> claimedBy;
  const std::string prefixes = kSavedPrefixes;
  for (const auto& venue : VenueTable()) {
    const std::string h = venue.codeText;
    const std::string venueLabel = std::string(venue.name) + " (" + h + ")";
    bool any = false;
    for (const char* p : {"De-", "Zo-", "Uo-", "So-", "Yo-"})
      any = any || !MatchingFiles(folders.OddsDir, p + h, ".jra").empty();
    if (!any) continue;

    std::optional<fs::path> lastCopied;
    std::string lastExtension;
    std::set<std::string> copied;
    for (std::size_t i = 0; i + 1 < prefixes.size(); i += 2) {
      const std::string prefix = prefixes.substr(i, 2);
      for (const auto& file : MatchingFiles(folders.OddsDir, prefix + "-" + h, ".jra")) {
        auto stored = StoredFileName(file.filename().string());
        if (!stored) continue;
        if (const std::string why = CopyWhole(file, work.path() / *stored); !why.empty()) {
          report.errors.push_back(why + "; it is not saved");
          continue;
        }
        copied.insert(*stored);
        lastCopied = file;
        lastExtension = StoredExtension(prefix);
      }
    }
    if (!lastCopied) {
      work.Empty();
      continue;
    }
    const std::string archiveName = ArchiveNameFromRecord(FirstLine(*lastCopied), lastExtension);
    if (auto it = claimedBy.find(archiveName); it != claimedBy.end()) {
      report.errors.push_back(archiveName + ": the files of " + venueLabel + " name the archive of " + it->second +
                              " in this run; " + venueLabel + " is not saved and its PAT files stay as they are");
      work.Empty();
      continue;
    }
    claimedBy.emplace(archiveName, venueLabel);
    // The archive is made in SaveDir itself, adding to one of that name.
    const fs::path target = folders.SaveDir / archiveName;
    const FileIdentity before = IdentityOf(target);
    ArchiveResult result = archiver.MoveFolderIntoArchive(target, work.path());
    const FileIdentity after = IdentityOf(target);
    if (!result.ok) report.errors.push_back(archiveName + ": " + result.error);
    // An archive that was made is kept even when removing the packed copies failed.
    if (after.regular && (result.ok || !(after == before)))
      report.archives.push_back(target);
    else if (result.ok)
      report.errors.push_back(archiveName + ": archive not made");
    // A save succeeds only when the archive now holds every file this run copied.
    if (result.ok && after.regular) {
      std::vector<ArchiveEntry> entries;
      const ArchiveResult listed = archiver.List(target, entries);
      for (const auto& e : entries) copied.erase(e.name);
      if (!listed.ok)
        report.errors.push_back(archiveName + ": cannot read the archive back: " + listed.error);
      else if (!copied.empty())
        report.errors.push_back(archiveName + ": " + std::to_string(copied.size()) + " of the files of " + venueLabel +
                                " are not in the archive, such as " + *copied.begin());
    }
    // Whatever happened, the next venue starts from an empty work folder.
    work.Empty();
  }
  return report;
}

ArchiveResult ExtractArchive(const SavedOddsFolders& folders, Archiver& archiver, const fs::path& archive) {
  std::string error;
  if (!PrepareWorkFolders(folders, &error)) return ArchiveResult::Fail(error);
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) return ArchiveResult::Fail("archive not found: " + archive.string());
  // This opening's own work folder, removed with all it holds on every way out.
  const LzhWorkFolder work = LzhWorkFolder::Make(folders.WorkDir, &error);
  if (!work.ok()) return ArchiveResult::Fail(error);
  const fs::path copy = work.path() / archive.filename();
  fs::copy_file(archive, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return ArchiveResult::Fail("cannot copy " + archive.string() + ": " + ec.message());
  // Everything below goes into the unpack folder through this handle, never through a link.
  FolderHandle unpack = OpenUnpackFolder(folders, &error);
  if (!unpack.ok()) return ArchiveResult::Fail(error);
  // An archive of plain files (every saved day) is unpacked straight into the unpack folder,
  // which PrepareWorkFolders left without files: the same files end up there as through the work
  // folder, without moving each one over. Any other archive goes through the work folder, of which
  // only the files directly inside reach the unpack folder.
  const bool flat = IsFlatArchive(archiver, copy);
  ArchiveResult result = archiver.ExtractAll(copy, flat ? UnpackFolder(folders) : work.path());
  if (flat) {
    // ".lzh" files (archives inside the archive) are not kept.
    for (const auto& name : PlainFilesAt(unpack.get()))
      if (IsLzhName(name)) ::unlinkat(unpack.get(), name.c_str(), 0);
  } else {
    for (const auto& item : fs::directory_iterator(work.path(), ec)) {
      std::error_code ignored;
      if (!item.is_regular_file(ignored) || item.is_symlink(ignored)) continue;
      const std::string name = item.path().filename().string();
      if (IsLzhName(name)) continue;  // the copy, and archives inside the archive
      MoveIntoFolder(item.path(), unpack.get(), name);
    }
  }
  return result;
}

ArchiveResult ReadArchiveIntoMemory(const fs::path& archive, const ArchiveFilesReader& read, MemoryFolder& files) {
  files.Clear();
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) return ArchiveResult::Fail("archive not found: " + archive.string());
  std::vector<ArchiveFile> unpacked;
  const ArchiveResult result = read(archive, unpacked);
  if (!result.ok) return result;
  for (ArchiveFile& file : unpacked)
    if (file.name.find('/') == std::string::npos && !IsLzhName(file.name)) files.Add(file.name, std::move(file.data));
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
