#pragma once
// Reads LZH archives with liblhasa: every compression method and header level it knows. The
// reader checks what liblhasa leaves to its caller: sizes against a limit, the data length and the
// CRC of every entry, and archives that end in the middle of a header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tw::lzh {

constexpr std::uint64_t kMaxEntrySize = 64ull << 20;     // largest entry we unpack
constexpr std::uint64_t kMaxArchiveSize = 256ull << 20;  // largest archive we open
constexpr std::uint64_t kMaxTotalSize = 1ull << 30;      // largest sum of entries we unpack
constexpr int kMaxEntries = 10000;

struct EntryInfo {
  std::string name;  // decoded to UTF-8, "/" between folders, as stored (not yet checked)
  std::uint64_t size = 0;
  std::uint64_t packedSize = 0;
  std::string method;  // "-lh5-", "-lhd-", ...
  int headerLevel = 0;
  std::uint16_t crc = 0;
  std::int64_t modified = 0;  // seconds since 1970 as the header gives it (0 when unknown)
  bool isDirectory = false;
  bool isLink = false;     // symbolic link
  bool isSpecial = false;  // device, pipe or socket by its Unix mode
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::string archiveBytes);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Loads an archive file; on failure error is set and the result is null.
  static std::unique_ptr<ArchiveReader> Open(const std::string& path, std::string& error);

  // The next entry; false at the end of the archive or on damage (then Error() is not empty).
  bool Next(EntryInfo& info);
  // Unpacks the current entry, handing its bytes to sink in pieces; sink returns false to stop.
  // Returns an empty text on success, else what went wrong (size limit, short data, CRC).
  std::string ReadData(const std::function<bool(std::string_view)>& sink);
  const std::string& Error() const { return error_; }
  // The archive's bytes.
  const std::string& Bytes() const { return bytes_; }

  struct Stream;  // the archive bytes as liblhasa's input

 private:
  std::string bytes_;
  std::unique_ptr<Stream> stream_;
  void* input_ = nullptr;   // LHAInputStream
  void* reader_ = nullptr;  // LHAReader
  void* header_ = nullptr;  // LHAFileHeader of the current entry
  int entries_ = 0;
  std::size_t nextHeader_ = 0;  // where the header after the current entry starts
  std::string error_;
  static constexpr std::size_t kChunkSize = 64 * 1024;
  std::unique_ptr<char[]> chunk_;  // the pieces ReadData hands out
};

}  // namespace tw::lzh
