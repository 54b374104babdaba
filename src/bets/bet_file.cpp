/*
 * Turns a bet list into the fixed-width text of a bet file and saves it under a new name in the
 * hand-over folder. BetFileText groups rows by caption and BetLine formats each bet, and both run
 * RequireWritableRow, so a row that could break the layout throws before any text exists.
 * BetFileProblem runs the same check first to turn the first failure into a message. SaveBetFile
 * checks folder, list, date and rows, writes the CP932 bytes to a temporary file and renames it to
 * the first free sequence name. WriteBetFile then reports the outcome to the user.
 */
#include "bets/bet_file.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "base/files/durable_file.h"
#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "bets/bet_amount.h"
#include "bets/bet_types.h"
#include "patdata/readers/text_functions.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string TwoDigits(long long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", n);
  return buf;
}

std::string Combination(const BetRow& row) {
  const long long a = IntegerValue(row.first);
  const long long b = IntegerValue(row.second);
  const long long c = IntegerValue(row.third);
  // Each form is eight characters when the numbers fit: "03" plus six blanks, " 3-5" plus four for
  // brackets 1 to 8, "03-05-11", or "03-11" plus three.
  if (IsSingleHorseType(row.betType)) return TwoDigits(a) + "      ";
  if (row.betType == kBracketQuinella) return " " + std::to_string(a) + "-" + std::to_string(b) + "    ";
  if (row.betType == kTrio) return TwoDigits(a) + "-" + TwoDigits(b) + "-" + TwoDigits(c);
  return TwoDigits(a) + "-" + TwoDigits(b) + "   ";
}

// The odds with one decimal, halves away from zero.
std::string OddsText(std::string_view odds) {
  // For example, 12.25 gives 122.5, which rounds to 123 and is written as "12.3".
  double value = std::round(NumericValue(odds) * 10.0) / 10.0;
  if (value == 0) value = 0;  // no "-0.0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The suffix is compared without case, so "05120401.BET" counts as a bet file.
bool EndsWithBet(std::string_view name) { return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".bet"; }

// The last six characters of the meeting date, when they are digits.
bool DatePart(std::string_view meetingDate, std::string& part) {
  std::string_view date = Trim(meetingDate);
  // "20051204" gives "051204"; fewer than six characters, or a non-digit among the last six,
  // refuses the date.
  if (date.size() < 6) return false;
  date = date.substr(date.size() - 6);
  for (char c : date)
    if (c < '0' || c > '9') return false;
  part = std::string(date);
  return true;
}

// Names already in the folder, lower-cased: a name differing only in case counts as taken.
std::set<std::string> TakenNames(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  // An error ends the scan quietly, so an unreadable folder gives an empty set, and the no-replace
  // rename is then the only guard against an existing name.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(Lower(it->path().filename().string()));
  return names;
}

std::string ErrorText(int error) { return std::strerror(error); }

// Refuses a row the file must not hold, whatever put it there: a control character in any field
// (which would add lines to the file) or an amount that is not sold.
void RequireWritableRow(const BetRow& row) {
  // Columns are numbered 1 to 9 as in BetRow::Column, so kBetColumns is indexed one lower.
  for (int column = 1; column <= 9; ++column)
    if (HasControlCharacter(row.Column(column)))
      throw std::invalid_argument(std::string("「") + kBetColumns[column - 1].header + "」に制御文字があります。");
  if (!SoldAmount(row.amount))
    throw std::invalid_argument("金額「" + row.amount + "」は買えない金額です。" + std::string(kBetAmountRuleText));
}

}  // namespace

std::string BetFileProblem(const BetList& list) {
  for (std::size_t i = 0; i < list.Size(); ++i) {
    try {
      RequireWritableRow(list.At(i));
    } catch (const std::invalid_argument& e) {
      // Rows are counted from 1 in the message, while At takes a 0-based index.
      return "買目 " + std::to_string(i + 1) + " の" + e.what();
    }
  }
  return "";
}

std::string BetRuleLine() { return " " + std::string(43, '='); }

std::string BetLine(const BetRow& row) {
  RequireWritableRow(row);
  // For 馬連 the line is 4 (" 11R") + 2 + 4 (type) + 2 + 1 + 8 (combination) + 1 + 14 (odds) + 2 + 6
  // (amount) = 44 CP932 bytes. ３連複 takes six bytes, so it drops the two extra blanks and also
  // stays at 44.
  std::string line = " " + PadNumber(row.race, 0, 2) + "R";
  line += "  ";
  line += row.betType;
  if (row.betType != kTrio) line += "  ";
  line += " ";
  line += Combination(row);
  line += " ";
  line += PadNumber(OddsText(row.odds), 0, 14);
  line += "  ";
  line += PadNumber(row.amount, 0, 6);
  return line;
}

std::string BetFileText(const BetList& list) {
  std::string text;
  std::string headerCaption;  // a first row without caption gets no header
  for (const auto& row : list.Rows()) {
    RequireWritableRow(row);
    // Only the previous group's caption is compared, so a caption that comes back after another
    // one opens a second group.
    if (row.caption != headerCaption) {
      text += kLineEnd;
      text += BetRuleLine();
      text += kLineEnd;
      text += "      " + row.caption;
      text += kLineEnd;
      text += BetRuleLine();
      text += kLineEnd;
      headerCaption = row.caption;
    }
    text += BetLine(row);
    text += kLineEnd;
  }
  text += BetRuleLine();
  text += kLineEnd;
  return text;
}

std::string BetFileName(std::string_view meetingDate, int sequence) {
  std::string date(meetingDate);
  // A date shorter than six characters is kept whole. Sequence 1 gives "01", and SaveBetFile never
  // passes a number above 99.
  if (date.size() > 6) date = date.substr(date.size() - 6);
  return date + TwoDigits(sequence) + ".bet";
}

int CountBetFiles(const std::string& folder, std::string_view meetingDate) {
  std::string date;
  if (!DatePart(meetingDate, date)) return 0;
  int count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Twelve characters are the six date digits, two sequence characters and ".bet". CharCount
    // counts characters, not bytes, so a multibyte name is judged by its length in characters.
    if (CharCount(name) != 12 || name.compare(0, 6, date) != 0 || !EndsWithBet(name)) continue;
    std::error_code typeError;
    // An entry whose type cannot be read is counted as a file.
    if (it->is_directory(typeError)) continue;
    ++count;
  }
  return count;
}

BetFileResult SaveBetFile(const BetList& list, const std::string& folder, std::string_view meetingDate) {
  BetFileResult result;
  std::error_code ec;
  // The folder is checked first, so a missing folder is reported even when the list is empty.
  if (folder.empty() || !fs::is_directory(fs::path(folder), ec)) {
    result.status = BetFileResult::Status::NoFolder;
    result.message = folder + "\n" + std::string(kFolderNotFoundMessage);
    return result;
  }
  if (list.Empty()) {
    result.status = BetFileResult::Status::EmptyList;
    return result;
  }
  std::string date;
  if (!DatePart(meetingDate, date)) {
    result.status = BetFileResult::Status::NoMeetingDate;
    result.message = std::string(kNoMeetingDateMessage);
    return result;
  }
  if (std::string problem = BetFileProblem(list); !problem.empty()) {
    result.status = BetFileResult::Status::BadRow;
    result.message = std::string(kBetFileFailedMessage) + "\n" + problem;
    return result;
  }

  const fs::path dir(folder);
  // The whole text is built and converted before any name is chosen, so a failed write never
  // leaves a numbered file behind.
  const std::string bytes = ToCp932(BetFileText(list));
  fs::path temporary;
  // The temporary file sits in the target folder, so the later rename stays within one file
  // system.
  int error = WriteTemporaryFile(dir, ".tarnwick-bet-", bytes, 0644, temporary);
  if (error != 0) {
    result.status = BetFileResult::Status::WriteFailed;
    result.message = std::string(kBetFileFailedMessage) + "\n" + folder + "\n" + ErrorText(error);
    return result;
  }

  // One more than the date's files; when that names a file already (gaps in the numbering), the
  // next free number, then the free numbers below.
  const int start = CountBetFiles(folder, date) + 1;
  std::set<std::string> taken = TakenNames(dir);
  std::vector<int> order;
  for (int n = start; n <= 99; ++n) order.push_back(n);
  for (int n = 1; n < start && n <= 99; ++n) order.push_back(n);
  for (int sequence : order) {
    const std::string name = BetFileName(date, sequence);
    // Names seen in the listing are skipped without regard to case. RenameNoReplace's EEXIST
    // covers a file that appeared after the listing, and any other error ends the search.
    if (taken.count(Lower(name))) continue;
    const fs::path target = dir / name;
    const int rc = RenameNoReplace(temporary, target);
    if (rc == 0) {
      result.status = BetFileResult::Status::Written;
      result.path = target.string();
      return result;
    }
    if (rc != EEXIST) {
      error = rc;
      break;
    }
  }
  ::unlink(temporary.c_str());
  result.status = BetFileResult::Status::WriteFailed;
  result.message = std::string(kBetFileFailedMessage) + "\n" + folder + "\n" +
                   (error != 0 ? ErrorText(error) : std::string("空いているファイル番号がありません。"));
  return result;
}

BetFileResult WriteBetFile(BetList& list, BetStatus& status, const std::string& folder, std::string_view meetingDate,
                           Dialogs& dialogs, Beeper& beeper) {
  BetFileResult result = SaveBetFile(list, folder, meetingDate);
  switch (result.status) {
    case BetFileResult::Status::Written:
      list.Clear();
      // The status panels go back to their default state, matching the emptied list.
      status = BetStatus{};
      beeper.Beep();
      break;
    case BetFileResult::Status::EmptyList:
    case BetFileResult::Status::Declined:
      break;
    case BetFileResult::Status::NoFolder:
    case BetFileResult::Status::NoMeetingDate:
      dialogs.ShowMessage(result.message, "", MessageIcon::Warning, MessageButtons::Ok);
      break;
    case BetFileResult::Status::BadRow:
    case BetFileResult::Status::WriteFailed:
      dialogs.ShowMessage(result.message, "", MessageIcon::Error, MessageButtons::Ok);
      break;
  }
  return result;
}

}  // namespace tw
