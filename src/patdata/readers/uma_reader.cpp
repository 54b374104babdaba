/*
 * Reads a quinella odds record whose 153 pair entries sit in one table. Each version passes a
 * Layout of table offset, entry width and field offsets, and EntryField turns pair k into a byte
 * position. Pat_Uma sets UmaLoaded only after a full read. OddsColumns describes the same table as
 * columns for OddsHeader, and pUma98 adds its two wide-odds fields.
 */
#include "patdata/readers/uma_reader.h"

namespace tw {
namespace {
constexpr std::size_t kWideL = 13;  // offsets in the 25-byte entry of pUma98
constexpr std::size_t kWideH = 19;
}  // namespace

void UmaReader::Pat_Uma(const std::string& path, PatFlags& flags) {
  flags.UmaLoaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.UmaLoaded = true;
}

std::string UmaReader::EntryField(int k, std::size_t offset, std::size_t width) const {
  if (k < 1 || k > kPairs) return {};
  // Pair k starts at table + width*(k-1). In pUma98, pair 2's odds are 6 bytes from 144+25+7 =
  // 176.
  return record_.Text(layout_.table + layout_.width * static_cast<std::size_t>(k - 1) + offset, width);
}

std::vector<OddsColumn> UmaReader::OddsColumns() const {
  return {{"Odds", layout_.table, layout_.width, kPairs, layout_.odds, 6}};
}

std::string UmaReader::UmaBan1(int k) const { return EntryField(k, layout_.first, 2); }
std::string UmaReader::UmaBan2(int k) const { return EntryField(k, layout_.second, 2); }
std::string UmaReader::Odds(int k) const { return EntryField(k, layout_.odds, 6); }
std::string UmaReader::UmaRen(int k) const {
  if (k < 1 || k > kPairs) return {};
  // The range is checked here too, so an out-of-range k gives an empty text rather than a lone
  // "-".
  return UmaBan1(k) + "-" + UmaBan2(k);
}

pUma98::pUma98() : UmaReader(kLength, Layout{144, 25, 2, 5, 7}) {}
std::string pUma98::WideL(int k) const { return EntryField(k, kWideL, 6); }
std::string pUma98::WideH(int k) const { return EntryField(k, kWideH, 6); }

std::vector<OddsColumn> pUma98::OddsColumns() const {
  std::vector<OddsColumn> columns = UmaReader::OddsColumns();
  columns.push_back({"WideL", layout_.table, layout_.width, kPairs, kWideL, 6});
  columns.push_back({"WideH", layout_.table, layout_.width, kPairs, kWideH, 6});
  return columns;
}

// pUma95 entries are 12 bytes from offset 142 and hold only the two horse numbers and the odds.
pUma95::pUma95() : UmaReader(kLength, Layout{142, 12, 1, 4, 6}) {}

}  // namespace tw
