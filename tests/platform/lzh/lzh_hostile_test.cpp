// Archives made to harm the machine that unpacks them (see hostile/make_hostile.py): nothing may
// land outside the target folder, and damaged ones leave no file at all.
#include <gtest/gtest.h>

#include <set>

#include "lzh_test_support.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using lzhtest::ReadFile;
using lzhtest::TempDir;

struct HostileCase {
  const char* archive;
  bool ok;                      // unpacking succeeds (unsafe entries skipped)
  std::set<std::string> files;  // what ends up in the target folder
  std::size_t skipped;          // entries refused
  const char* errorPart = "";   // a piece of the error text
};

std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) names.insert(fs::relative(e.path(), folder).string());
  return names;
}

TEST(LzhHostile, NothingLeavesTheTargetFolderAndDamageLeavesNoFile) {
  const fs::path corpus = fs::path(TW_SOURCE_DIR) / "tests/platform/lzh/hostile";
  const std::vector<HostileCase> cases = {
      // An archive of which every entry is refused unpacks nothing and fails.
      {"dotdot_level0.lzh", false, {}, 1, "refused"},
      {"dotdot_slash_level0.lzh", false, {}, 1, "refused"},
      {"dotdot_level2.lzh", false, {}, 1, "refused"},
      {"dotdot_inner.lzh", false, {}, 1, "refused"},
      {"absolute_level0.lzh", false, {}, 1, "refused"},
      {"absolute_backslash.lzh", false, {}, 1, "refused"},
      {"drive_letter.lzh", false, {}, 1, "refused"},
      {"drive_relative.lzh", false, {}, 1, "refused"},
      {"mixed.lzh", true, {"good.txt"}, 1},
      // The link is refused; the file "under" it lands in a real folder inside the target.
      {"symlink.lzh", true, {"link/tw-hostile-evil.txt"}, 1},
      {"device.lzh", false, {}, 1, "refused"},
      {"huge_declared.lzh", false, {}, 0, "larger than 64 MiB"},
      {"huge_total.lzh", false, {}, 0, "more than 1 GiB"},
      {"crc_mismatch.lzh", false, {}, 0, "CRC mismatch"},
      {"truncated_data.lzh", false, {}, 0, "truncated"},
      {"truncated_header.lzh", false, {}, 0, "truncated"},
      {"short_stored.lzh", false, {}, 0, "shorter than its declared size"},
      {"bad_method.lzh", false, {}, 0, ""},
      {"garbage.lzh", false, {}, 0, "not an LZH archive"},
  };
  // Both ways of unpacking: checked in memory (race days) and through temporary files (large).
  for (const std::uint64_t inMemoryLimit : {LzhArchiver::kInMemoryLimit, std::uint64_t{0}})
    for (const auto& c : cases) {
      LzhArchiver archiver({}, inMemoryLimit);
      SCOPED_TRACE(std::string(c.archive) + (inMemoryLimit == 0 ? " (temporary files)" : " (in memory)"));
      TempDir tmp;
      const fs::path target = tmp / "deep" / "target";
      ArchiveResult r = archiver.ExtractAll(corpus / c.archive, target);
      EXPECT_EQ(r.ok, c.ok) << r.error;
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
      if (!c.ok) EXPECT_FALSE(r.error.empty());
      EXPECT_EQ(r.skipped.size(), c.skipped);
      EXPECT_EQ(FilesBelow(target), c.files);
      if (!c.ok) EXPECT_FALSE(fs::exists(tmp / "deep"));  // a failure makes no folder either
      // Nothing beside or above the target folder.
      EXPECT_EQ(FilesBelow(tmp.path()).size(), c.files.size());
      EXPECT_FALSE(fs::exists("/tmp/tw-hostile-evil.txt"));
      EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "tw-hostile-evil.txt"));
      // Unpacked into memory: the same result, the same files with the same bytes, nothing written.
      std::vector<ArchiveFile> files;
      const ArchiveResult m = archiver.ReadFiles(corpus / c.archive, files);
      EXPECT_EQ(m.ok, r.ok) << m.error;
      EXPECT_EQ(m.error, r.error);
      EXPECT_EQ(m.skipped, r.skipped);
      std::set<std::string> names;
      for (const ArchiveFile& f : files) {
        names.insert(f.name);
        if (r.ok) EXPECT_EQ(f.data, ReadFile(target / f.name)) << f.name;
      }
      EXPECT_EQ(names, c.ok ? c.files : std::set<std::string>{});
      EXPECT_EQ(FilesBelow(tmp.path()).size(), c.files.size());
    }
}

TEST(LzhHostile, ListingShowsTheStoredNamesUnchanged) {
  const fs::path corpus = fs::path(TW_SOURCE_DIR) / "tests/platform/lzh/hostile";
  LzhArchiver archiver;
  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(archiver.List(corpus / "dotdot_level0.lzh", entries).ok);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "..\\..\\tw-hostile-evil.txt");
  ASSERT_TRUE(archiver.List(corpus / "dotdot_level2.lzh", entries).ok);
  EXPECT_EQ(entries[0].name, "../../tw-hostile-evil.txt");
  EXPECT_FALSE(archiver.List(corpus / "truncated_header.lzh", entries).ok);
}

}  // namespace
}  // namespace tw
