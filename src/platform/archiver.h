#pragma once
// LZH archives of saved race days.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

struct ArchiveEntry {
  std::string name;        // stored name, decoded to UTF-8
  std::uint64_t size = 0;  // original size in bytes
  std::uint64_t packedSize = 0;
  std::string method;  // "-lh5-", "-lh0-", ...
  bool isDirectory = false;
};

// A file of an archive unpacked into memory.
struct ArchiveFile {
  std::string name;           // relative name, "/" between folders
  std::string data;           // its bytes, checked against the archive's length and CRC
  std::int64_t modified = 0;  // seconds since 1970 as the archive gives it (0 when unknown)
};

struct ArchiveResult {
  bool ok = true;
  std::string error;                 // what went wrong, for the user
  std::vector<std::string> skipped;  // entries not unpacked because their name or kind was unsafe
  static ArchiveResult Fail(std::string why) {
    ArchiveResult r;
    r.ok = false;
    r.error = std::move(why);
    return r;
  }
};

class Archiver {
 public:
  virtual ~Archiver() = default;
  // Moves every file of folder (not its sub-folders) into the archive: a new one, or the one of
  // that name, whose entries stay unless a file of the same name replaces them. Then removes the
  // packed files from the folder. Fails without touching the folder or the archive when the
  // archive cannot be written.
  virtual ArchiveResult MoveFolderIntoArchive(const std::filesystem::path& archive,
                                              const std::filesystem::path& folder) = 0;
  // Unpacks every file of the archive into targetFolder. Never writes outside targetFolder; fails
  // when the archive is not one, is damaged, or none of its entries could be unpacked safely, and
  // a failure leaves targetFolder as it was.
  virtual ArchiveResult ExtractAll(const std::filesystem::path& archive, const std::filesystem::path& targetFolder) = 0;
  virtual ArchiveResult List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries) = 0;
};

}  // namespace tw
