#include "platform/lzh/lzh_archiver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>

#include "core/text/cp932.h"
#include "platform/lzh/entry_name.h"
#include "platform/lzh/lzh_reader.h"
#include "platform/lzh/lzh_writer.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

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
  bool Write(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::write(fd_, data.data(), data.size());
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Sets the modification time the file will have (seconds since 1970; 0 leaves it).
  void SetModified(std::int64_t seconds) {
    if (seconds <= 0 || fd_ < 0) return;
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    futimens(fd_, times);
  }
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

// Creates the folders of rel (all but its last part) below root, refusing to pass through links
// or files. Returns false when the path is not safe to create.
bool MakeParentFolders(const fs::path& root, const fs::path& rel) {
  fs::path current = root;
  const fs::path parent = rel.parent_path();
  for (const auto& part : parent) {
    current /= part;
    std::error_code ec;
    auto st = fs::symlink_status(current, ec);
    if (fs::exists(st)) {
      if (!fs::is_directory(st)) return false;  // a link or a file in the way
      continue;
    }
    if (!fs::create_directory(current, ec) || ec) return false;
  }
  return true;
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

}  // namespace

ArchiveResult LzhArchiver::MoveFolderIntoArchive(const fs::path& archive, const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return ArchiveResult::Fail("folder not found: " + folder.string());
  const fs::path archiveAbs = fs::absolute(archive, ec);
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    if (!item.is_regular_file() || item.is_symlink()) continue;
    const std::string name = item.path().filename().string();
    if (name.front() == '.' && name.find(".tw-") != std::string::npos) continue;  // our temporary files
    if (fs::absolute(item.path()) == archiveAbs || fs::equivalent(item.path(), archive, ec)) continue;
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
  const std::string bytes = lzh::BuildArchive(entries, options_);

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
      if (index >= entries.size() || info.name != entries[index].name) {
        error = "entry list differs";
        break;
      }
      error = reader->ReadData([&](std::string_view piece) {
        data += piece;
        return true;
      });
      if (error.empty() && data != entries[index].data) error = "entry data differs";
      ++index;
    }
    if (error.empty() && reader && !reader->Error().empty()) error = reader->Error();
    if (error.empty() && index != entries.size()) error = "entry list differs";
    if (!error.empty()) return ArchiveResult::Fail("archive check failed: " + error);
  }
  fs::rename(temp.path(), archiveAbs, ec);
  if (ec) return ArchiveResult::Fail("cannot place archive: " + archive.string());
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
  auto reader = lzh::ArchiveReader::Open(archive.string(), error);
  if (!reader) return ArchiveResult::Fail(error);
  // A first look at the headers alone: an archive that declares more than we ever unpack is
  // refused before anything is written.
  std::uint64_t total = 0;
  {
    lzh::EntryInfo info;
    auto scan = lzh::ArchiveReader::Open(archive.string(), error);
    while (scan && scan->Next(info)) total += info.size;
    if (total > lzh::kMaxTotalSize) return ArchiveResult::Fail("archive expands to more than 1 GiB");
  }
  // Small archives (every race day) are unpacked and checked in memory, and their files are
  // written only once all of them passed; larger ones go through temporary files beside their
  // final places. Either way a damaged archive leaves no file behind.
  const bool inMemory = total <= inMemoryLimit_;
  std::error_code ec;
  fs::create_directories(targetFolder, ec);
  if (!fs::is_directory(targetFolder, ec)) return ArchiveResult::Fail("cannot create folder: " + targetFolder.string());

  ArchiveResult result;
  struct Staged {
    std::unique_ptr<TempFile> temp;  // the checked file, or
    std::string data;                // its checked bytes (in memory)
    std::int64_t modified = 0;
    fs::path final;
  };
  std::vector<Staged> staged;
  lzh::EntryInfo info;
  while (reader->Next(info)) {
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
    const fs::path relPath(*rel);
    const fs::path final = targetFolder / relPath;
    auto st = fs::symlink_status(final, ec);
    if (!MakeParentFolders(targetFolder, relPath) || (fs::exists(st) && !fs::is_regular_file(st))) {
      result.skipped.push_back(info.name);
      continue;
    }
    Staged s;
    s.final = final;
    s.modified = info.modified;
    if (inMemory) {
      s.data.reserve(static_cast<std::size_t>(info.size));
      std::string why = reader->ReadData([&](std::string_view piece) {
        s.data.append(piece);
        return true;
      });
      if (!why.empty()) return ArchiveResult::Fail(info.name + ": " + why);
    } else {
      s.temp = std::make_unique<TempFile>(final);
      if (!s.temp->ok()) return ArchiveResult::Fail("cannot create " + final.string());
      bool writeFailed = false;
      std::string why = reader->ReadData([&](std::string_view piece) {
        if (!s.temp->Write(piece)) writeFailed = true;
        return !writeFailed;
      });
      if (writeFailed) return ArchiveResult::Fail("cannot write " + final.string());
      if (!why.empty()) return ArchiveResult::Fail(info.name + ": " + why);
      s.temp->SetModified(info.modified);
      if (!s.temp->Close(false)) return ArchiveResult::Fail("cannot write " + final.string());
    }
    staged.push_back(std::move(s));
  }
  if (!reader->Error().empty()) return ArchiveResult::Fail(archive.filename().string() + ": " + reader->Error());

  // Every entry checked out: the files take their places. A file that is new is written where it
  // belongs at once (created exclusively, never through a link); one that replaces a file goes
  // through a temporary file and a rename, so the old one stays whole until then. When writing
  // fails, the files made so far are removed again.
  std::vector<fs::path> created;
  auto fail = [&](const std::string& why) {
    for (const auto& path : created) ::unlink(path.c_str());
    return ArchiveResult::Fail(why);
  };
  for (auto& s : staged) {
    if (s.temp) {
      fs::rename(s.temp->path(), s.final, ec);
      if (ec) return fail("cannot place " + s.final.string());
      s.temp->Keep();
      continue;
    }
    const int fd = ::open(s.final.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      created.push_back(s.final);
      bool good = true;
      std::string_view rest = s.data;
      while (good && !rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        good = n > 0;
        if (good) rest.remove_prefix(static_cast<std::size_t>(n));
      }
      if (!CreateModeIsKept()) good = ::fchmod(fd, 0644) == 0 && good;
      if (good && s.modified > 0) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(s.modified), 0}};
        ::futimens(fd, times);
      }
      good = ::close(fd) == 0 && good;
      if (!good) return fail("cannot write " + s.final.string());
      continue;
    }
    if (errno != EEXIST) return fail("cannot create " + s.final.string());
    TempFile temp(s.final);
    if (!temp.ok()) return fail("cannot create " + s.final.string());
    temp.SetModified(s.modified);
    if (!temp.Write(s.data) || !temp.Close(false)) return fail("cannot write " + s.final.string());
    auto st = fs::symlink_status(s.final, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) return fail("cannot place " + s.final.string());
    fs::rename(temp.path(), s.final, ec);
    if (ec) return fail("cannot place " + s.final.string());
    temp.Keep();
  }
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

}  // namespace tw
