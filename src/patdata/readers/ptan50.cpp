/*
 * Reads the exacta-odds record: 306 twelve-byte entries from byte 142, each holding the winner and
 * runner-up numbers and six bytes of odds. Indexes outside 1..306 read as empty.
 */
#include "patdata/readers/ptan50.h"

namespace tw {
namespace {
constexpr std::size_t kTable = 142;
constexpr std::size_t kWidth = 12;
constexpr std::size_t kOdds = 6;  // offset in the entry
}  // namespace

void pTan50::Pat_Uma(const std::string& path, PatFlags& flags) {
  flags.TanLoaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  // Unlike the trio and win readers, a load here leaves RunnerCount alone.
  flags.TanLoaded = true;
}

std::vector<OddsColumn> pTan50::OddsColumns() const { return {{"Odds", kTable, kWidth, kPairs, kOdds, 6}}; }

std::string pTan50::EntryField(int k, std::size_t offset, std::size_t width) const {
  if (k < 1 || k > kPairs) return {};
  // Entry 306 ends at 142 + 12 × 306 = 3814, within the 3816 bytes.
  return record_.Text(kTable + kWidth * static_cast<std::size_t>(k - 1) + offset, width);
}

std::string pTan50::UmaBan1(int k) const { return EntryField(k, 1, 2); }
std::string pTan50::UmaBan2(int k) const { return EntryField(k, 4, 2); }
std::string pTan50::Odds(int k) const { return EntryField(k, kOdds, 6); }
std::string pTan50::UmaRen(int k) const {
  if (k < 1 || k > kPairs) return {};
  return UmaBan1(k) + "-" + UmaBan2(k);
}

}  // namespace tw
