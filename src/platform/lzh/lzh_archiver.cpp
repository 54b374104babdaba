#include "platform/lzh/lzh_archiver.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "base/files/durable_file.h"
#include "base/text/cp932.h"
#include "platform/lzh/entry_name.h"
#include "platform/lzh/lzh_reader.h"
#include "platform/lzh/lzh_writer.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// A file descriptor, closed at the end of its scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SetModifiedTime(int fd, std::int64_t seconds) {
  if (seconds <= 0 || fd < 0) return;
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  ::futimens(fd, times);
}

// A file created next to its final place; removed unless Keep() is called.
class TempFile {
 public:
  explicit TempFile(const fs::path& near) {
    std::string pattern = (near.parent_path() / ("." + near.filename().string() + ".tw-XXXXXX")).string();
    if (near.filename().string().size() > 200) pattern = (near.parent_path() / ".tw-XXXXXX").string();
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      path_ = pattern;
      fchmod(fd_, 0644);
    }
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!kept_ && !path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  bool ok() const { return fd_ >= 0; }
  const fs::path& path() const { return path_; }
  bool Write(std::string_view data) { return WriteAll(fd_, data); }
  bool Close(bool sync) {
    bool good = !sync || fsync(fd_) == 0;
    good = close(fd_) == 0 && good;
    fd_ = -1;
    return good;
  }
  void Keep() { kept_ = true; }

 private:
  int fd_ = -1;
  fs::path path_;
  bool kept_ = false;
};

bool ReadWholeFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::int64_t ModifiedSeconds(const fs::path& path) {
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

// True when files created with mode 0644 get exactly 0644: the process's file mode mask (read
// once from /proc/self/status, which does not change it) clears none of those bits. Unpacked files
// are always made 0644; when this holds they need no separate change of mode.
bool CreateModeIsKept() {
  static const bool kept = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Umask:", 0) != 0) continue;
      try {
        return (std::stoul(line.substr(6), nullptr, 8) & 0644) == 0;
      } catch (const std::exception&) {
        return false;
      }
    }
    return false;
  }();
  return kept;
}

// Writes a whole new file with mode 0644 and the given modification time; false (with errno set)
// when it could not.
bool WriteNewFile(int fd, std::string_view data, std::int64_t modified) {
  bool good = WriteAll(fd, data);
  if (good && !CreateModeIsKept()) good = ::fchmod(fd, 0644) == 0;
  if (good) SetModifiedTime(fd, modified);
  return good;
}

// A path without trailing separators, so that its last part is the folder itself and never what
// a link there points to.
fs::path WithoutTrailingSeparator(fs::path path) {
  while (!path.has_filename() && path.has_parent_path() && path.parent_path() != path) path = path.parent_path();
  return path;
}

std::pair<std::string, std::string> SplitParent(const std::string& rel) {
  const auto slash = rel.rfind('/');
  if (slash == std::string::npos) return {"", rel};
  return {rel.substr(0, slash), rel.substr(slash + 1)};
}

// The changes an extraction makes below its target folder, each one recorded so that a failure can
// take all of them back: the target is then exactly as it was. Every step below the target goes
// through folder descriptors opened without following links; new files are created exclusively
// and renamed into place without replacing anything, an existing file is swapped with its
// replacement (the old one waits in the private staging folder until the end).
class Placement {
 public:
  explicit Placement(fs::path target) : target_(WithoutTrailingSeparator(std::move(target))) {}
  ~Placement() {
    if (!done_) Undo();
  }
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  // Creates the target folder (and the missing folders above it) and opens it. A link at the
  // target's own name is refused; links above it are followed, as the caller named them.
  std::string OpenTarget() {
    if (root_.ok()) return {};
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) return "folder is a symbolic link, not followed: " + target_.string();
      if (!S_ISDIR(st.st_mode)) return "not a folder: " + target_.string();
    } else if (errno == ENOENT) {
      std::vector<fs::path> missing;
      for (fs::path p = target_; !p.empty(); p = p.parent_path()) {
        if (::lstat(p.c_str(), &st) == 0 || errno != ENOENT) break;
        missing.push_back(p);
        if (p.parent_path() == p) break;
      }
      for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) == 0)
          madeAbove_.push_back(*it);
        else if (errno != EEXIST)
          return "cannot create folder " + it->string() + ": " + ErrnoText(errno);
      }
    } else {
      return "cannot open folder " + target_.string() + ": " + ErrnoText(errno);
    }
    root_ = Fd(::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root_.ok())
      return errno == ELOOP ? "folder is a symbolic link, not followed: " + target_.string()
                            : "cannot open folder " + target_.string() + ": " + ErrnoText(errno);
    return {};
  }

  // The private staging folder inside the target, made on first use.
  int Staging(std::string& why) {
    if (staging_.ok()) return staging_.get();
    if (why = OpenTarget(); !why.empty()) return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = ".tw-unpack-" + RandomText();
      if (::mkdirat(root_.get(), name.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        why = "cannot create a staging folder in " + target_.string() + ": " + ErrnoText(errno);
        return -1;
      }
      stagingName_ = name;
      staging_ = Fd(::openat(root_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!staging_.ok()) {
        why = "cannot open the staging folder in " + target_.string();
        return -1;
      }
      return staging_.get();
    }
    why = "cannot create a staging folder in " + target_.string();
    return -1;
  }

  // A new file in the staging folder, open for writing; -1 with why on failure.
  int CreateStaged(std::string& name, std::string& why) {
    const int dir = Staging(why);
    if (dir < 0) return -1;
    name = std::to_string(++staged_);
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) why = "cannot create a file in the staging folder: " + ErrnoText(errno);
    return fd;
  }

  // Places data as the file rel ("a/b.txt"): written in place when the name is free, else written
  // to the staging folder and swapped with the file there.
  std::string PlaceData(const std::string& rel, std::string_view data, std::int64_t modified) {
    const auto [parent, leaf] = SplitParent(rel);
    std::string why;
    const int dir = FolderOf(parent, why);
    if (dir < 0) return why;
    const int fd = ::openat(dir, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      created_.push_back(rel);
      return CloseWritten(fd, WriteNewFile(fd, data, modified), rel);
    }
    if (errno != EEXIST) return "cannot create " + rel + ": " + ErrnoText(errno);
    std::string staged;
    const int sfd = CreateStaged(staged, why);
    if (sfd < 0) return why;
    if (why = CloseWritten(sfd, WriteNewFile(sfd, data, modified), rel); !why.empty()) return why;
    return Swap(dir, rel, leaf, staged);
  }

  // Places the staged file as rel: renamed when the name is free, else swapped with the file there.
  std::string PlaceStaged(const std::string& rel, const std::string& staged) {
    const auto [parent, leaf] = SplitParent(rel);
    std::string why;
    const int dir = FolderOf(parent, why);
    if (dir < 0) return why;
    if (::renameat2(staging_.get(), staged.c_str(), dir, leaf.c_str(), RENAME_NOREPLACE) == 0) {
      created_.push_back(rel);
      return {};
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
      // A file system without the no-replace rename: look, then rename.
      struct stat st {};
      if (::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        if (::renameat(staging_.get(), staged.c_str(), dir, leaf.c_str()) != 0)
          return "cannot place " + rel + ": " + ErrnoText(errno);
        created_.push_back(rel);
        return {};
      }
    } else if (errno != EEXIST) {
      return "cannot place " + rel + ": " + ErrnoText(errno);
    }
    return Swap(dir, rel, leaf, staged);
  }

  // Keeps every change: the replaced files and the staging folder go.
  void Commit() {
    RemoveStaging();
    done_ = true;
  }

  // Takes every change back, newest first.
  void Undo() {
    done_ = true;
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
      const auto [parent, leaf] = SplitParent(it->rel);
      std::string why;
      const int dir = FolderOf(parent, why, false);
      if (dir >= 0) ::renameat(staging_.get(), it->backup.c_str(), dir, leaf.c_str());
    }
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      const auto [parent, leaf] = SplitParent(*it);
      std::string why;
      const int dir = FolderOf(parent, why, false);
      if (dir >= 0) ::unlinkat(dir, leaf.c_str(), 0);
    }
    RemoveStaging();
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      const auto [parent, leaf] = SplitParent(*it);
      folders_.erase(*it);
      std::string why;
      const int dir = FolderOf(parent, why, false);
      if (dir >= 0) ::unlinkat(dir, leaf.c_str(), AT_REMOVEDIR);
    }
    folders_.clear();
    root_ = Fd();
    for (auto it = madeAbove_.rbegin(); it != madeAbove_.rend(); ++it) ::rmdir(it->c_str());
  }

 private:
  struct Replaced {
    std::string rel;     // the file replaced
    std::string backup;  // its old contents, in the staging folder
  };

  static std::string RandomText() {
    static std::mt19937_64 generator(std::random_device{}());
    static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    for (int i = 0; i < 10; ++i) text.push_back(digits[generator() % 36]);
    return text;
  }

  // Closes a file that was written (written: whether that went well); what went wrong, if anything.
  static std::string CloseWritten(int fd, bool written, const std::string& rel) {
    const int writeError = errno;
    if (::close(fd) != 0 && written) return "cannot write " + rel + ": " + ErrnoText(errno);
    if (!written) return "cannot write " + rel + ": " + ErrnoText(writeError);
    return {};
  }

  // The folder rel (relative to the target, "" for the target itself), opened without following
  // links; missing folders are created (and recorded) when create is set.
  int FolderOf(const std::string& rel, std::string& why, bool create = true) {
    if (rel.empty()) {
      if (create && (why = OpenTarget(), !why.empty())) return -1;
      return root_.get();
    }
    if (auto it = folders_.find(rel); it != folders_.end()) return it->second.get();
    const auto [parent, leaf] = SplitParent(rel);
    const int above = FolderOf(parent, why, create);
    if (above < 0) return -1;
    Fd fd(::openat(above, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok() && errno == ENOENT && create) {
      if (::mkdirat(above, leaf.c_str(), 0755) != 0) {
        why = "cannot create folder " + rel + ": " + ErrnoText(errno);
        return -1;
      }
      made_.push_back(rel);
      fd = Fd(::openat(above, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!fd.ok()) {
      why = "cannot open folder " + rel + ": " +
            (errno == ELOOP || errno == ENOTDIR ? "a link or a file is in the way" : ErrnoText(errno));
      return -1;
    }
    return folders_.emplace(rel, std::move(fd)).first->second.get();
  }

  // Puts the staged file in the place of the existing file leaf of folder dir, keeping the old one
  // in the staging folder. Only a plain file is ever replaced.
  std::string Swap(int dir, const std::string& rel, const std::string& leaf, const std::string& staged) {
    struct stat st {};
    if (::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      return "cannot replace " + rel + ": it is not a plain file";
    if (::renameat2(staging_.get(), staged.c_str(), dir, leaf.c_str(), RENAME_EXCHANGE) == 0) {
      replaced_.push_back({rel, staged});
      return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
      return "cannot replace " + rel + ": " + ErrnoText(errno);
    // A file system without the exchanging rename: the old file moves aside first.
    const std::string backup = std::to_string(++staged_);
    if (::renameat(dir, leaf.c_str(), staging_.get(), backup.c_str()) != 0)
      return "cannot replace " + rel + ": " + ErrnoText(errno);
    replaced_.push_back({rel, backup});
    if (::renameat(staging_.get(), staged.c_str(), dir, leaf.c_str()) != 0)
      return "cannot replace " + rel + ": " + ErrnoText(errno);
    return {};
  }

  void RemoveStaging() {
    if (!staging_.ok()) return;
    if (DIR* listing = ::fdopendir(::dup(staging_.get()))) {
      std::vector<std::string> names;
      while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(listing);
      for (const auto& name : names) ::unlinkat(staging_.get(), name.c_str(), 0);
    }
    staging_ = Fd();
    if (root_.ok()) ::unlinkat(root_.get(), stagingName_.c_str(), AT_REMOVEDIR);
  }

  fs::path target_;
  Fd root_;
  std::vector<fs::path> madeAbove_;    // the target and folders above it that were made, outermost first
  std::map<std::string, Fd> folders_;  // folders below the target opened so far
  std::vector<std::string> made_;      // folders below the target that were made
  std::vector<std::string> created_;   // files that were new
  std::vector<Replaced> replaced_;     // files that were replaced
  Fd staging_;
  std::string stagingName_;
  int staged_ = 0;
  bool done_ = false;
};

// What the target folder holds and what the archive will put there: decides which entries cannot
// be unpacked because a link, a file or another entry stands where their folder or file would be.
class PlanCheck {
 public:
  explicit PlanCheck(fs::path target) : target_(WithoutTrailingSeparator(std::move(target))) {}
  // Entries against each other only, as for an empty target folder: for files kept in memory.
  PlanCheck() : onDisk_(false) {}

  // False when rel cannot be placed; else records it as planned.
  bool Accept(const std::string& rel) {
    std::vector<std::string> parents;
    for (std::size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
      parents.push_back(rel.substr(0, slash));
    bool onDisk = onDisk_;  // the folders so far exist on disk
    for (const auto& p : parents) {
      if (files_.count(p)) return false;
      if (!onDisk) continue;
      struct stat st {};
      if (::lstat((target_ / p).c_str(), &st) != 0) {
        onDisk = false;
        continue;
      }
      if (!S_ISDIR(st.st_mode)) return false;  // a link or a file in the way
    }
    if (folders_.count(rel)) return false;
    struct stat st {};
    if (onDisk && ::lstat((target_ / rel).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    for (auto& p : parents) folders_.insert(std::move(p));
    files_.insert(rel);
    return true;
  }

 private:
  fs::path target_;
  bool onDisk_ = true;
  std::set<std::string> files_;
  std::set<std::string> folders_;
};

// An entry unpacked and checked, waiting for its place.
struct Staged {
  std::string rel;
  std::string data;    // the checked bytes (in memory), or
  std::string staged;  // the checked file in the staging folder
  std::int64_t modified = 0;
};

// The reader of an archive to unpack, after a first look at the headers alone: an archive that
// declares more than we ever unpack is refused before anything is unpacked. total: the sum of
// the declared sizes. The archive is read from disk once.
std::unique_ptr<lzh::ArchiveReader> OpenToUnpack(const fs::path& archive, std::uint64_t& total, std::string& error) {
  auto reader = lzh::ArchiveReader::Open(archive.string(), error);
  if (!reader) return nullptr;
  total = 0;
  lzh::EntryInfo info;
  lzh::ArchiveReader scan(reader->Bytes());
  while (scan.Next(info)) total += info.size;
  if (total > lzh::kMaxTotalSize) {
    error = "archive expands to more than 1 GiB";
    return nullptr;
  }
  return reader;
}

// Unpacks and checks (size limit, length, CRC) every file entry the plan accepts into staged: in
// memory, or into the staging folder of placement when one is given. Links, devices and entries
// with unsafe names or in the way of others are listed in the result as skipped; a later entry of
// the same name replaces the earlier one.
ArchiveResult CollectEntries(lzh::ArchiveReader& reader, const fs::path& archive, PlanCheck& plan, Placement* placement,
                             std::vector<Staged>& staged) {
  ArchiveResult result;
  std::map<std::string, std::size_t> stagedAt;
  lzh::EntryInfo info;
  while (reader.Next(info)) {
    if (info.isLink || info.isSpecial) {
      result.skipped.push_back(info.name + (info.isLink ? " (link)" : " (device)"));
      continue;
    }
    std::string name = info.name;
    if (info.isDirectory) {
      while (!name.empty() && name.back() == '/') name.pop_back();
      if (!lzh::SafeRelativeName(name)) result.skipped.push_back(info.name);
      continue;  // folders are made for the files inside them
    }
    auto rel = lzh::SafeRelativeName(name);
    if (!rel) {
      result.skipped.push_back(info.name);
      continue;
    }
    if (info.size > lzh::kMaxEntrySize) return ArchiveResult::Fail(info.name + ": entry larger than 64 MiB");
    // A later entry of the same name replaces the earlier one.
    if (!stagedAt.count(*rel) && !plan.Accept(*rel)) {
      result.skipped.push_back(info.name);
      continue;
    }
    Staged s;
    s.rel = *rel;
    s.modified = info.modified;
    if (!placement) {
      s.data.reserve(static_cast<std::size_t>(info.size));
      std::string why = reader.ReadData([&](std::string_view piece) {
        s.data.append(piece);
        return true;
      });
      if (!why.empty()) return ArchiveResult::Fail(info.name + ": " + why);
    } else {
      std::string why;
      const int fd = placement->CreateStaged(s.staged, why);
      if (fd < 0) return ArchiveResult::Fail(why);
      bool writeFailed = false;
      why = reader.ReadData([&](std::string_view piece) {
        if (!WriteAll(fd, piece)) writeFailed = true;
        return !writeFailed;
      });
      if (!writeFailed) SetModifiedTime(fd, info.modified);
      writeFailed = ::close(fd) != 0 || writeFailed;
      if (writeFailed) return ArchiveResult::Fail("cannot write " + info.name + " to the staging folder");
      if (!why.empty()) return ArchiveResult::Fail(info.name + ": " + why);
    }
    if (auto it = stagedAt.find(s.rel); it != stagedAt.end()) {
      staged[it->second] = std::move(s);
    } else {
      stagedAt.emplace(s.rel, staged.size());
      staged.push_back(std::move(s));
    }
  }
  if (!reader.Error().empty()) return ArchiveResult::Fail(archive.filename().string() + ": " + reader.Error());
  if (staged.empty() && !result.skipped.empty()) {
    ArchiveResult refused = ArchiveResult::Fail("every entry was refused as unsafe (" +
                                                std::to_string(result.skipped.size()) + "); nothing was unpacked");
    refused.skipped = std::move(result.skipped);
    return refused;
  }
  return result;
}

// The archive already at the place of a new one: its entries, and which file it was.
struct ExistingArchive {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<lzh::NewEntry> entries;
};

// Reads the archive at path (never through a link) with every entry unpacked and checked. Returns
// what is wrong; nothing when there is no file of that name.
std::string ReadExistingArchive(const fs::path& path, ExistingArchive& existing) {
  const std::string shown = path.filename().string();
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) return shown + " is a symbolic link; it is not followed or replaced";
    return "cannot read the existing archive " + shown + ": " + ErrnoText(errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return shown + " is not a plain file; it is not replaced";
  if (static_cast<std::uint64_t>(st.st_size) > lzh::kMaxArchiveSize)
    return "the existing archive " + shown + " is too large to add to";
  existing.present = true;
  existing.device = st.st_dev;
  existing.inode = st.st_ino;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot read the existing archive " + shown + ": " + ErrnoText(errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string kept = "; it is left as it is";
  lzh::ArchiveReader reader(std::move(bytes));
  lzh::EntryInfo info;
  while (reader.Next(info)) {
    if (info.isDirectory || info.isLink || info.isSpecial || info.name.find_first_of("/\\") != std::string::npos)
      return "the existing archive " + shown + " holds an entry that is not a plain file (" + info.name + ")" + kept;
    if (FromCp932(ToCp932(info.name)) != info.name)
      return "the existing archive " + shown + " holds a name that cannot be stored again (" + info.name + ")" + kept;
    lzh::NewEntry e;
    e.name = info.name;
    e.modified = info.modified;
    const std::string why = reader.ReadData([&](std::string_view piece) {
      e.data.append(piece);
      return true;
    });
    if (!why.empty()) return "the existing archive " + shown + " is damaged (" + info.name + ": " + why + ")" + kept;
    existing.entries.push_back(std::move(e));
  }
  if (!reader.Error().empty()) return "the existing archive " + shown + " is damaged (" + reader.Error() + ")" + kept;
  return {};
}

// The entries of the existing archive in their order, each replaced by a new file of the same name,
// then the new files that were not in it. Of two entries of one name the later one counts, as it
// does when unpacking.
std::vector<lzh::NewEntry> MergeEntries(std::vector<lzh::NewEntry> existing, std::vector<lzh::NewEntry> fresh) {
  std::vector<lzh::NewEntry> merged;
  std::map<std::string, std::size_t> at;
  for (auto* list : {&existing, &fresh}) {
    for (auto& e : *list) {
      auto it = at.find(e.name);
      if (it != at.end()) {
        merged[it->second] = std::move(e);
      } else {
        at.emplace(e.name, merged.size());
        merged.push_back(std::move(e));
      }
    }
  }
  return merged;
}

}  // namespace

ArchiveResult LzhArchiver::MoveFolderIntoArchive(const fs::path& archive, const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return ArchiveResult::Fail("folder not found: " + folder.string());
  const fs::path archiveAbs = WithoutTrailingSeparator(fs::absolute(archive, ec));
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (!item.is_regular_file(ignored) || item.is_symlink(ignored)) continue;
    const std::string name = item.path().filename().string();
    if (name.front() == '.' && name.find(".tw-") != std::string::npos) continue;  // our temporary files
    if (fs::absolute(item.path()) == archiveAbs || fs::equivalent(item.path(), archiveAbs, ignored)) continue;
    files.push_back(item.path());
  }
  if (ec) return ArchiveResult::Fail("cannot list folder: " + folder.string());
  if (files.empty()) return ArchiveResult::Fail("no files to pack in " + folder.string());
  std::sort(files.begin(), files.end());

  std::vector<lzh::NewEntry> entries;
  for (const auto& file : files) {
    lzh::NewEntry e;
    e.name = file.filename().string();
    if (FromCp932(ToCp932(e.name)) != e.name || ToCp932(e.name).size() > 255)
      return ArchiveResult::Fail("file name cannot be stored in the archive: " + e.name);
    if (fs::file_size(file, ec) > lzh::kMaxEntrySize || ec)
      return ArchiveResult::Fail("file too large to pack: " + e.name);
    if (!ReadWholeFile(file, e.data)) return ArchiveResult::Fail("cannot read " + file.string());
    e.modified = ModifiedSeconds(file);
    entries.push_back(std::move(e));
  }

  // Runs that write archives into one folder take turns, from reading the archive there to putting
  // the new one in its place: two runs adding to one archive both get their files in, rather than
  // the later one failing or writing over the other's entries. (On a file system without locks,
  // only the checks before the rename below guard against that.)
  const Fd folderLock(::open(archiveAbs.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderLock.ok())
    while (::flock(folderLock.get(), LOCK_EX) != 0 && errno == EINTR) {
    }

  // Moving files into an archive that exists adds to it: its entries stay unless a new file of
  // the same name replaces them. An archive that cannot be read whole is left alone.
  ExistingArchive existing;
  if (std::string why = ReadExistingArchive(archiveAbs, existing); !why.empty()) return ArchiveResult::Fail(why);
  const std::vector<lzh::NewEntry> merged = MergeEntries(std::move(existing.entries), std::move(entries));
  const std::string bytes = lzh::BuildArchive(merged, options_);

  TempFile temp(archiveAbs);
  if (!temp.ok()) return ArchiveResult::Fail("cannot create archive: " + archive.string());
  if (!temp.Write(bytes) || !temp.Close(true)) return ArchiveResult::Fail("cannot write archive: " + archive.string());

  // Read the new archive back before anything is removed.
  {
    std::string error;
    auto reader = lzh::ArchiveReader::Open(temp.path().string(), error);
    std::size_t index = 0;
    lzh::EntryInfo info;
    while (reader && error.empty() && reader->Next(info)) {
      std::string data;
      if (index >= merged.size() || info.name != merged[index].name) {
        error = "entry list differs";
        break;
      }
      error = reader->ReadData([&](std::string_view piece) {
        data += piece;
        return true;
      });
      if (error.empty() && data != merged[index].data) error = "entry data differs";
      ++index;
    }
    if (error.empty() && reader && !reader->Error().empty()) error = reader->Error();
    if (error.empty() && index != merged.size()) error = "entry list differs";
    if (!error.empty()) return ArchiveResult::Fail("archive check failed: " + error);
  }

  // The archive takes its name by a rename, which never follows a link at that name: a new one
  // only where no file of that name has appeared meanwhile, a merged one only over the very file
  // that was read.
  if (!existing.present) {
    const int error = RenameNoReplace(temp.path(), archiveAbs);
    if (error == EEXIST)
      return ArchiveResult::Fail(archive.filename().string() + " appeared while packing; it is not replaced");
    if (error != 0) return ArchiveResult::Fail("cannot place archive " + archive.string() + ": " + ErrnoText(error));
  } else {
    struct stat st {};
    if (::lstat(archiveAbs.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != existing.device ||
        st.st_ino != existing.inode)
      return ArchiveResult::Fail(archive.filename().string() + " changed while packing; it is not replaced");
    const int error = ReplaceWithTemporary(temp.path(), archiveAbs);
    if (error != 0) return ArchiveResult::Fail("cannot place archive " + archive.string() + ": " + ErrnoText(error));
  }
  temp.Keep();

  ArchiveResult result;
  for (const auto& file : files) {
    if (!fs::remove(file, ec) || ec) {
      result.ok = false;
      result.error = "packed, but could not remove " + file.string();
    }
  }
  return result;
}

ArchiveResult LzhArchiver::ExtractAll(const fs::path& archive, const fs::path& targetFolder) {
  std::string error;
  std::uint64_t total = 0;
  auto reader = OpenToUnpack(archive, total, error);
  if (!reader) return ArchiveResult::Fail(error);
  {
    struct stat st {};
    const fs::path target = WithoutTrailingSeparator(targetFolder);
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return ArchiveResult::Fail("folder is a symbolic link, not followed: " + target.string());
  }
  // Every entry is unpacked and checked (size limit, length, CRC) before any file takes its place:
  // small archives (every race day) in memory, larger ones into a private staging folder inside
  // the target. Then the files are placed, and a failure there takes back every file placed and
  // every folder made: an extraction that fails leaves the target folder as it was.
  const bool inMemory = total <= inMemoryLimit_;
  Placement placement(targetFolder);
  PlanCheck plan(targetFolder);
  std::vector<Staged> staged;
  ArchiveResult result = CollectEntries(*reader, archive, plan, inMemory ? nullptr : &placement, staged);
  if (!result.ok) return result;
  for (const auto& s : staged) {
    const std::string why =
        inMemory ? placement.PlaceData(s.rel, s.data, s.modified) : placement.PlaceStaged(s.rel, s.staged);
    if (!why.empty()) return ArchiveResult::Fail(why);  // the placement takes everything back
  }
  placement.Commit();
  return result;
}

ArchiveResult LzhArchiver::ReadFiles(const fs::path& archive, std::vector<ArchiveFile>& files) {
  files.clear();
  std::string error;
  std::uint64_t total = 0;
  auto reader = OpenToUnpack(archive, total, error);
  if (!reader) return ArchiveResult::Fail(error);
  PlanCheck plan;
  std::vector<Staged> staged;
  ArchiveResult result = CollectEntries(*reader, archive, plan, nullptr, staged);
  if (!result.ok) return result;
  files.reserve(staged.size());
  for (Staged& s : staged) files.push_back({std::move(s.rel), std::move(s.data), s.modified});
  return result;
}

ArchiveResult LzhArchiver::List(const fs::path& archive, std::vector<ArchiveEntry>& entries) {
  entries.clear();
  std::string error;
  auto reader = lzh::ArchiveReader::Open(archive.string(), error);
  if (!reader) return ArchiveResult::Fail(error);
  lzh::EntryInfo info;
  while (reader->Next(info)) {
    ArchiveEntry e;
    e.name = info.name;
    e.size = info.size;
    e.packedSize = info.packedSize;
    e.method = info.method;
    e.isDirectory = info.isDirectory;
    entries.push_back(std::move(e));
  }
  if (!reader->Error().empty()) return ArchiveResult::Fail(archive.filename().string() + ": " + reader->Error());
  return {};
}

ArchiveResult ReadLzhFiles(const std::filesystem::path& archive, std::vector<ArchiveFile>& files) {
  LzhArchiver archiver;
  return archiver.ReadFiles(archive, files);
}

}  // namespace tw
