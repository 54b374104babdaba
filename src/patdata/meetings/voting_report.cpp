/*
 * Builds the voting report from the PAT folder's report files "a" to "h" and shows it. ReportText
 * writes one date-and-venue line for each file it finds. It then adds the bank, limit and balance
 * figures, taken from the last file found. Pat_Info shows that text, or a warning when no file
 * exists.
 */
#include "patdata/meetings/voting_report.h"

#include <cstdlib>

#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "patdata/meetings/meetings.h"
#include "patdata/meetings/uy_record.h"
#include "patdata/readers/text_functions.h"

namespace tw {
namespace {

constexpr const char* kLineBreak = "\r\n";

// Format "#,##0".
std::string WithThousands(long long value) {
  // The negation goes through unsigned long long, so even the lowest long long has a digit string;
  // for example, -1234567 gives "1234567".
  std::string digits =
      std::to_string(value < 0 ? -static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that starts a group of three, counted from the right. For
    // example, 7 digits get one at i=1 and i=4: "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

// The first count characters of a text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  // The text is cut by code points, so a multi-byte UTF-8 character is never split.
  std::u32string chars = DecodeUtf8(text);
  if (chars.size() > count) chars.resize(count);
  return EncodeUtf8(chars);
}

}  // namespace

std::string ReportAmount(long long hundreds) {
  // Appending "00" to the integer is a multiplication by 100.
  return PadNumber(WithThousands(hundreds * 100), 0, 9);
}

GetFile::GetFile(std::string patDir) : patDir_(std::move(patDir)) {}

std::optional<std::string> GetFile::ReportText() const {
  std::string text;
  std::optional<uy::Report> last;
  for (const char* c = uy::kLetters; *c; ++c) {
    std::optional<uy::Report> report = uy::Read(ReportFileName(patDir_, *c));
    // A letter with no file adds no line.
    if (!report) continue;
    text += report->Year + "年" + report->Month + "月" + report->Day + "日" + "  " + VenueName(report->Venue) +
            DigitsToFullWidth(std::to_string(IntegerValue(report->Nichi))) + "日" + kLineBreak;
    // The file found last in letter order supplies the account figures below.
    last = std::move(report);
  }
  // No file was read, so there is no text and Pat_Info shows the warning.
  if (!last) return std::nullopt;
  long long limit = IntegerValue(last->Limit);
  long long bank = IntegerValue(FirstCharacters(last->Bank, 6));
  text += kLineBreak;
  text += std::string("銀行口座高   ") + ReportAmount(bank) + "円" + kLineBreak;
  text += std::string("購入可能額   ") + ReportAmount(limit) + "円" + kLineBreak;
  // For example, limit 10000 and bank 2345 give 7655, which prints as "  765,500".
  text += std::string("前日収支高   ") + ReportAmount(limit - bank) + "円";
  return text;
}

void GetFile::Pat_Info(Dialogs& dialogs) const {
  std::optional<std::string> text = ReportText();
  if (!text) {
    dialogs.ShowMessage(kNoReportMessage, "", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  dialogs.ShowMessage(*text, "", MessageIcon::Information, MessageButtons::Ok);
}

}  // namespace tw
