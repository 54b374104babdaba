/*
 * Reads the trio-odds record, a table of 816 fifteen-byte entries from byte 142. Each entry holds
 * three two-byte horse numbers and six bytes of odds, read through EntryField, which returns empty
 * for k outside 1..816.
 */
#include "patdata/readers/pfuk3.h"

namespace tw {
namespace {
constexpr std::size_t kTable = 142;
constexpr std::size_t kWidth = 15;
constexpr std::size_t kOdds = 9;  // offset in the entry
}  // namespace

void pFuk3::Pat_Uma(const std::string& path, PatFlags& flags) {
  flags.Fuk3Loaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.Fuk3Loaded = true;
  flags.RunnerCount = RunnerCountOf(Tosu());
  // This runs after RunnerCount is set because the offsets are built for that count.
  BuildTrioOffsets(offsets_, flags.RunnerCount, flags.Fuk3Loaded);
}

std::vector<OddsColumn> pFuk3::OddsColumns() const { return {{"Odds", kTable, kWidth, kTrios, kOdds, 6}}; }

std::string pFuk3::EntryField(int k, std::size_t offset, std::size_t width) const {
  if (k < 1 || k > kTrios) return {};
  // Entry 816 ends at 142 + 15 × 816 = 12382, within the 12384 bytes.
  return record_.Text(kTable + kWidth * static_cast<std::size_t>(k - 1) + offset, width);
}

std::string pFuk3::UmaBan1(int k) const { return EntryField(k, 1, 2); }
std::string pFuk3::UmaBan2(int k) const { return EntryField(k, 4, 2); }
std::string pFuk3::UmaBan3(int k) const { return EntryField(k, 7, 2); }
std::string pFuk3::Odds(int k) const { return EntryField(k, kOdds, 6); }
std::string pFuk3::UmaRen(int k) const {
  if (k < 1 || k > kTrios) return {};
  return UmaBan1(k) + "-" + UmaBan2(k) + "-" + UmaBan3(k);
}

}  // namespace tw
