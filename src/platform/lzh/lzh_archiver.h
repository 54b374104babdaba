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
  // sub-folders are left alone) into the archive. An archive already there (a plain file, never
  // one through a link) is added to: its entries stay unless a packed file of the same name
  // replaces them; one that cannot be read whole (damaged, holding folders or links) is left alone
  // and the packing fails. The archive is written to a temporary file beside it, read back and
  // compared, and only then renamed into place (a new one without replacing anything that took the
  // name meanwhile) and the packed files removed. From reading the archive there to placing the
  // new one, the archive's folder is locked (flock), so that runs adding to one archive at the same
  // time take turns and each keeps the other's entries. Any failure leaves the folder as it was and
  // the archive as it was.
  ArchiveResult MoveFolderIntoArchive(const std::filesystem::path& archive,
                                      const std::filesystem::path& folder) override;
  // Unpacks every file entry below targetFolder (created when missing; a link at its own name is
  // refused). Entries with unsafe names (absolute, "..", drive letters, ...), links, devices,
  // paths through links and names that clash with a file or folder are skipped and listed in the
  // result; when every entry is skipped, that is an error. Every file is first unpacked and
  // checked (size limit, length, CRC): in memory when the archive declares at most inMemoryLimit
  // bytes, else into a private staging folder inside the target. Only then do the files take
  // their places, and when that fails every file placed and folder made is taken back: a failed
  // extraction leaves the target folder as it was.
  ArchiveResult ExtractAll(const std::filesystem::path& archive, const std::filesystem::path& targetFolder) override;
  ArchiveResult List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries) override;
  // Unpacks every file entry into memory, with the checks, the skipped entries and the result of
  // ExtractAll into an empty folder, writing nothing: for a caller that hands the bytes on
  // without a round trip through the disk. Names are relative ("a/b.txt"), in archive order; a
  // later entry of a name replaces the earlier one in its place.
  ArchiveResult ReadFiles(const std::filesystem::path& archive, std::vector<ArchiveFile>& files);

  static constexpr std::uint64_t kInMemoryLimit = 64ull << 20;

 private:
  lzh::Lh5Options options_;
  std::uint64_t inMemoryLimit_;
};

// ReadFiles of an archiver with the default options: the reader that the season, the batch and
// the rule simulator hand to the in-memory extractor.
ArchiveResult ReadLzhFiles(const std::filesystem::path& archive, std::vector<ArchiveFile>& files);

}  // namespace tw
