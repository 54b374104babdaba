#pragma once
// The archiver service on LZH files: packs with our -lh5- writer, unpacks with liblhasa.
#include "platform/archiver.h"
#include "platform/lzh/lh5_encoder.h"

namespace tw {

class LzhArchiver final : public Archiver {
 public:
  // inMemoryLimit: archives declaring at most this many bytes are unpacked and checked in memory.
  explicit LzhArchiver(lzh::Lh5Options options = {}, std::uint64_t inMemoryLimit = kInMemoryLimit)
      : options_(options), inMemoryLimit_(inMemoryLimit) {}

  // Packs the regular files directly in folder (sorted by name; the archive itself, links and
  // sub-folders are left alone) into a new archive that replaces any file of that name. The archive
  // is written to a temporary file, read back and compared, and only then renamed into place and
  // the packed files removed. Any failure leaves the folder as it was and no archive behind.
  ArchiveResult MoveFolderIntoArchive(const std::filesystem::path& archive,
                                      const std::filesystem::path& folder) override;
  // Unpacks every file entry below targetFolder (created when missing). Entries with unsafe names
  // (absolute, "..", drive letters, ...), links, devices and paths through links are skipped and
  // listed in the result. Every file is first unpacked and checked (size limit, length, CRC): in
  // memory when the archive declares at most inMemoryLimit bytes, else into a temporary file
  // beside its place. On any error all of them are removed and nothing is unpacked.
  ArchiveResult ExtractAll(const std::filesystem::path& archive,
                           const std::filesystem::path& targetFolder) override;
  ArchiveResult List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries) override;

  static constexpr std::uint64_t kInMemoryLimit = 64ull << 20;

 private:
  lzh::Lh5Options options_;
  std::uint64_t inMemoryLimit_;
};

}  // namespace tw
