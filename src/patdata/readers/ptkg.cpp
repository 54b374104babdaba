/*
 * Reads the horse-weight record: the header fields, then 18 ten-byte runner entries from byte 88
 * holding horse number, apprentice code, weight, change and sign. Single-byte codes are mapped to
 * display marks and the weight to display form. Every runner getter returns empty for i outside
 * 1..18.
 */
#include "patdata/readers/ptkg.h"

#include "base/text/numbers.h"
#include "patdata/readers/header_fields.h"

namespace tw {
namespace {
constexpr std::size_t kRunnerTable = 88;
constexpr std::size_t kRunnerWidth = 10;
}  // namespace

void pTkg::Pat_Tkg(const std::string& path, PatFlags& flags) {
  flags.TkgLoaded = false;
  if (record_.LoadFile(path, ShortFile::Refuse, flags.Files) != RecordLoad::Read) return;
  flags.TkgLoaded = true;
}

// There is no blank check here, unlike pDen, so a blank hour still yields its blank bytes around
// the colon.
std::string pTkg::StartTime() const { return record_.Text(22, 2) + ":" + record_.Text(24, 2); }
std::string pTkg::Kyori() const { return record_.Text(26, 4); }
std::string pTkg::Racemei() const { return record_.Trimmed(30, 28); }
std::string pTkg::Joken() const { return record_.Trimmed(58, 28); }
std::string pTkg::Tosu() const { return record_.Text(86, 2); }
std::string pTkg::RaceCaption() const { return header_fields::NameAndConditions(Racemei(), Joken()); }

std::string pTkg::RunnerField(int i, std::size_t offset, std::size_t width) const {
  if (i < 1 || i > kRunners) return {};
  // Entry 18 ends at 88 + 10 × 18 = 268, within the 270 bytes.
  return record_.Text(kRunnerTable + kRunnerWidth * static_cast<std::size_t>(i - 1) + offset, width);
}

std::string pTkg::Uma(int i) const { return RunnerField(i, 0, 2); }

std::string pTkg::Minarai(int i) const {
  const std::string code(Trim(RunnerField(i, 2, 1)));
  // A blank code gives no mark without being parsed, and codes not listed below also give none.
  if (code.empty()) return {};
  const double v = NumericValue(code);
  if (v == 2) return "☆";
  if (v == 3) return "▲";
  if (v == 4) return "△";
  if (v == 9) return "ﾄﾘｹｼ";
  return {};
}

std::string pTkg::Batai(int i) const {
  const std::string field = RunnerField(i, 3, 3);
  const double v = NumericValue(field);
  // A weight of 0 keeps the raw three bytes instead of a displayed zero.
  return v != 0 ? DisplayNumber(v) : field;
}

std::string pTkg::Zogen(int i) const { return std::string(Trim(RunnerField(i, 6, 2))); }

std::string pTkg::PlsMns(int i) const {
  const std::string code(Trim(RunnerField(i, 8, 1)));
  // A blank sign byte means no sign, the same as an unlisted code.
  if (code.empty()) return {};
  const double v = NumericValue(code);
  if (v == 1) return "+";
  if (v == 2) return "-";
  if (v == 7) return "初";
  return {};
}

}  // namespace tw
