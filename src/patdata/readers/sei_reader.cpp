/*
 * Reads a fixed-length results record and exposes its header texts, its finishing table and seven
 * payout blocks by 1-based index. Each version subclass hands SeiReader a Layout of offsets, and
 * every accessor turns that layout and an index into a byte position read from record_. A block
 * left as {} has count 0, so every index falls outside it and gives an empty text. Pat_Sei must
 * load the record before anything is read, and payout texts pass through FormatPayout for rounding
 * and digit grouping.
 */
#include "patdata/readers/sei_reader.h"

#include "base/text/numbers.h"
#include "patdata/readers/header_fields.h"

namespace tw {
namespace {

// Finisher i starts at 90 + 40*(i-1), so entry 3 begins at offset 170, right after the conditions
// field that ends at 89.
constexpr std::size_t kFinishTable = 90;
constexpr std::size_t kFinishWidth = 40;

// "#,##0" of the field's number; empty when the field does not start with a number.
std::string FormatPayout(const std::string& field) {
  std::string_view t = Trim(field);
  std::size_t i = 0;
  // Only an optional sign and then an optional '.' may come before a digit. "-.5" and "12" pass,
  // while "--" or a blank field give an empty text.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i < t.size() && t[i] == '.') ++i;
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return {};
  // The value is rounded to a whole number before grouping, so fractional payouts never show
  // decimals.
  const long long value = RoundHalfEven(NumericValue(t));
  // The magnitude is negated as unsigned long long, so even the most negative long long has a
  // representable absolute value.
  std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long long>(value) : value);
  std::string out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three. For
    // "1234567", k=1 and k=4 qualify, giving "1,234,567".
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

void SeiReader::Pat_Sei(const std::string& path, PatFlags& flags) {
  // The flag is cleared first, so a failed load leaves it false even after an earlier success. Any
  // result other than RecordLoad::Read stops here.
  flags.SeiLoaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.SeiLoaded = true;
}

// These header fields sit at the same offsets in all three versions: weather 22..25, going 26..33,
// race name 34..61 and conditions 62..89.
std::string SeiReader::Tenki() const { return record_.Trimmed(22, 4); }
std::string SeiReader::Babajoutai() const { return record_.Trimmed(26, 8); }
std::string SeiReader::Racemei() const { return record_.Trimmed(34, 28); }
std::string SeiReader::Joken() const { return record_.Trimmed(62, 28); }
std::string SeiReader::RaceCaption() const { return header_fields::NameAndConditions(Racemei(), Joken()); }

std::string SeiReader::FinishField(int i, std::size_t offset, std::size_t width) const {
  // Indexes past the version's finisher count (7 in pSei50 and pSei98, 5 in pSei95) give an empty
  // text instead of reading into the payout area.
  if (i < 1 || i > layout_.finishers) return {};
  return record_.Text(kFinishTable + kFinishWidth * static_cast<std::size_t>(i - 1) + offset, width);
}

std::string SeiReader::Chakjun(int i) const { return FinishField(i, 0, 2); }
std::string SeiReader::ChakUma(int i) const { return FinishField(i, 2, 2); }
std::string SeiReader::Bamei(int i) const { return FinishField(i, 4, 18); }
// The margin width comes from the layout: 16 bytes in pSei95 and 6 in the others. It always starts
// 22 bytes into the 40-byte entry.
std::string SeiReader::Chaksa(int i) const { return FinishField(i, 22, layout_.marginWidth); }

std::string SeiReader::Combination(const Block& b, int i) const {
  if (i < 1 || i > b.count) return {};
  // Entry i starts at offset + width*(i-1). In pSei50 the second bracket entry's combination is 3
  // bytes from 457+12+1 = 470.
  return record_.Text(b.offset + b.width * static_cast<std::size_t>(i - 1) + b.comboOffset, b.comboWidth);
}

std::string SeiReader::Payout(const Block& b, int i) const {
  if (i < 1 || i > b.count) return {};
  // This is the same position PayoutField reads (for bracket entry 2 of pSei50, 8 bytes from
  // 457+12+4 = 473), but here the text is formatted.
  return FormatPayout(
      record_.Text(b.offset + b.width * static_cast<std::size_t>(i - 1) + b.payoutOffset, b.payoutWidth));
}

const SeiReader::Block& SeiReader::BlockOf(SeiPool pool) const {
  switch (pool) {
    case SeiPool::Win:
      return layout_.win;
    case SeiPool::Place:
      return layout_.place;
    case SeiPool::Bracket:
      return layout_.bracket;
    case SeiPool::Quinella:
      return layout_.quinella;
    case SeiPool::Wide:
      return layout_.wide;
    case SeiPool::Exacta:
      return layout_.exacta;
    case SeiPool::Trio:
      return layout_.trio;
  }
  // This line is reached only for a value outside the enumerators, such as one cast from an
  // integer, and it falls back to the win block.
  return layout_.win;
}

std::string SeiReader::PayoutField(SeiPool pool, int i) const {
  const Block& b = BlockOf(pool);
  if (i < 1 || i > b.count) return {};
  // Unlike Payout, this returns the field unformatted, blanks and all.
  return record_.Text(b.offset + b.width * static_cast<std::size_t>(i - 1) + b.payoutOffset, b.payoutWidth);
}

// Each named pair below fixes one pool over Combination and Payout. PayoutCombination reaches the
// same data through BlockOf.
std::string SeiReader::Tan(int i) const { return Combination(layout_.win, i); }
std::string SeiReader::TanHaito(int i) const { return Payout(layout_.win, i); }
std::string SeiReader::Fuk(int i) const { return Combination(layout_.place, i); }
std::string SeiReader::FukHaito(int i) const { return Payout(layout_.place, i); }
std::string SeiReader::WakRen(int i) const { return Combination(layout_.bracket, i); }
std::string SeiReader::WakHaito(int i) const { return Payout(layout_.bracket, i); }
std::string SeiReader::UmaRen(int i) const { return Combination(layout_.quinella, i); }
std::string SeiReader::UmaHaito(int i) const { return Payout(layout_.quinella, i); }
std::string SeiReader::WideRen(int i) const { return Combination(layout_.wide, i); }
std::string SeiReader::WideHaito(int i) const { return Payout(layout_.wide, i); }
std::string SeiReader::UmaTan(int i) const { return Combination(layout_.exacta, i); }
std::string SeiReader::UmaTanHaito(int i) const { return Payout(layout_.exacta, i); }
std::string SeiReader::UmaFuk3(int i) const { return Combination(layout_.trio, i); }
std::string SeiReader::UmaFuk3Haito(int i) const { return Payout(layout_.trio, i); }

// Blocks: {offset, width, count, combination offset, combination width, payout offset, payout width}.
pSei50::pSei50()
    : SeiReader(kLength, Layout{7,
                                6,
                                {377, 10, 3, 0, 2, 2, 8},
                                {407, 10, 5, 0, 2, 2, 8},
                                {457, 12, 3, 1, 3, 4, 8},
                                {494, 14, 3, 0, 5, 6, 7},
                                {536, 14, 10, 0, 5, 6, 7},
                                {676, 14, 6, 0, 5, 6, 7},
                                {760, 17, 4, 0, 8, 9, 7}}) {}

// pSei98 keeps pSei50's finisher layout but shifts each block by two bytes and carries 6 wide
// entries. Its exacta and trio blocks are empty, so their counts are 0.
pSei98::pSei98()
    : SeiReader(kLength, Layout{7,
                                6,
                                {375, 10, 3, 0, 2, 2, 8},
                                {405, 10, 5, 0, 2, 2, 8},
                                {455, 12, 3, 1, 3, 4, 8},
                                {492, 14, 3, 0, 5, 6, 7},
                                {534, 14, 6, 0, 5, 6, 7},
                                {},
                                {}}) {}

// pSei95 has 5 finishers with 16-byte margins and a 5-entry quinella block whose combination
// starts one byte into the entry. Wide, exacta and trio are empty.
pSei95::pSei95()
    : SeiReader(kLength, Layout{5,
                                16,
                                {374, 10, 3, 0, 2, 2, 8},
                                {404, 10, 5, 0, 2, 2, 8},
                                {454, 12, 3, 1, 3, 4, 8},
                                {490, 14, 5, 1, 5, 6, 8},
                                {},
                                {},
                                {}}) {}

}  // namespace tw
