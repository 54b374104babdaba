/*
 * Reads a race card record and cuts fields out of it at fixed byte offsets: the race header
 * fields, then a table of 18 runner entries of 48 bytes each, starting at byte 92. Pat_den must
 * run first, because the getters only slice the bytes it loaded. Each runner getter goes through
 * RunnerField, which returns an empty string for any number outside 1..18.
 */
#include "patdata/readers/pden.h"

#include "base/text/numbers.h"
#include "base/text/width.h"
#include "patdata/readers/header_fields.h"

namespace tw {
namespace {
constexpr std::size_t kRunnerTable = 92;
constexpr std::size_t kRunnerWidth = 48;
}  // namespace

void pDen::Pat_den(const std::string& path, PatFlags& flags) {
  flags.DenLoaded = false;
  // DenLoaded was cleared first, so a missing or short file leaves it false and leaves RunnerCount
  // untouched.
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.DenLoaded = true;
  flags.RunnerCount = RunnerCountOf(Tosu());
}

std::string pDen::StartTime() const {
  const std::string hour = record_.Text(22, 2);
  // A blank hour gives an empty time rather than a lone ":" between blanks.
  if (Trim(hour).empty()) return {};
  return hour + ":" + record_.Text(24, 2);
}
std::string pDen::SibaDirt() const { return record_.Text(26, 2); }
std::string pDen::RightLeft() const { return record_.Text(28, 2); }
std::string pDen::Kyori() const { return record_.Text(30, 4); }
std::string pDen::Racemei() const { return record_.Trimmed(34, 28); }
std::string pDen::Joken() const { return record_.Trimmed(62, 28); }
std::string pDen::Tosu() const { return record_.Text(90, 2); }
std::string pDen::RaceCaption() const { return header_fields::NameAndConditions(Racemei(), Joken()); }

std::string pDen::RunnerField(int i, std::size_t offset, std::size_t width) const {
  if (i < 1 || i > kRunners) return {};
  // Entry 18 starts at 92 + 48 × 17 = 908 and ends at 956, inside the 958-byte record.
  return record_.Text(kRunnerTable + kRunnerWidth * static_cast<std::size_t>(i - 1) + offset, width);
}

std::string pDen::Wak(int i) const { return RunnerField(i, 0, 2); }
std::string pDen::Uma(int i) const { return RunnerField(i, 2, 2); }

std::string pDen::Bamei(int i) const {
  // Trimmed before and after the conversion, so full-width blanks padding the name go too.
  return std::string(Trim(ToHalfWidth(Trim(RunnerField(i, 6, 18)))));
}

std::string pDen::Kisi(int i) const {
  if (i < 1 || i > kRunners) return {};
  // Each eight-byte half, at offsets 24 and 32, is trimmed on its own, so padding between the two
  // parts is dropped when they are joined.
  return std::string(Trim(RunnerField(i, 24, 8))) + std::string(Trim(RunnerField(i, 32, 8)));
}

std::string pDen::Kinryou(int i) const {
  const std::string half = ToHalfWidth(RunnerField(i, 44, 4));
  const double value = NumericValue(half);
  // A value of 0 returns the converted four bytes as text instead of a displayed zero.
  return value != 0 ? DisplayNumber(value) : half;
}

}  // namespace tw
