#pragma once
// The bet file: the bet list handed over, as fixed-width CP932 lines, to the outside voting-support
// program that watches the folder Settings.PatBet. Name: yymmdd + two-digit sequence + ".bet".
//
// Layout (CR LF after every line): one group per run of rows with the same meeting caption, each
// opened by an empty line, a rule line, six blanks + the caption and a rule line; one 44-byte line
// per bet; a closing rule line. A rule line is one blank and 43 "=".
#include <string>
#include <string_view>

#include "bets/bet_list.h"
#include "bets/bet_totals.h"

namespace tw {

class Beeper;
class Dialogs;

inline constexpr std::string_view kFolderNotFoundMessage = " フォルダが見つかりません";
inline constexpr std::string_view kNoMeetingDateMessage = "開催日が分からないため買目ファイルを保存できません。";
inline constexpr std::string_view kBetFileFailedMessage = "買目ファイルを保存できませんでした。";

// " " + 43 "=".
std::string BetRuleLine();

// One bet line (UTF-8, no line end): race, type, combination, odds "0.0" and amount, 44 bytes in CP932
// when every field fits, e.g. " 11R  馬連   03-11              12.3    1000".
// Throws std::invalid_argument for a row with a control character (CR, LF, NUL, ...) in any column
// or an amount that is not sold (SoldAmount): such a row is never written.
std::string BetLine(const BetRow& row);

// The whole file text (UTF-8): groups, bet lines and the closing rule line, every line ending in CR LF.
// Throws std::invalid_argument as BetLine does.
std::string BetFileText(const BetList& list);

// Why the list cannot be written, naming the first bad row and what is wrong with it ("買目 3 の「その他」
// に制御文字があります。", "買目 2 の金額「10」は買えない金額です。…"), or empty when every row can.
std::string BetFileProblem(const BetList& list);

// Name of a bet file: the last six characters of the yyyymmdd meeting date, the two-digit sequence
// number and ".bet"; "05120401.bet".
std::string BetFileName(std::string_view meetingDate, int sequence);

// Files in folder named date (last six characters) + two characters + ".bet", 12 characters long.
int CountBetFiles(const std::string& folder, std::string_view meetingDate);

struct BetFileResult {
  // Declined: the user chose not to go over a spending cap; nothing was written.
  enum class Status { Written, NoFolder, EmptyList, NoMeetingDate, BadRow, WriteFailed, Declined };
  Status status = Status::Written;
  std::string path;     // Written: the new file
  std::string message;  // the message the main window shows, empty for Written and EmptyList
};

// Writes the list to a new bet file in folder; the list itself is not changed. The sequence number is
// one more than the number of that date's bet files, or the next number after it that names no file:
// an existing file is never replaced. The file appears whole or not at all (written to a temporary
// file in the same folder, then renamed). A row with a control character in any column or an amount
// that is not sold is refused (BadRow, nothing written; the message names the row).
BetFileResult SaveBetFile(const BetList& list, const std::string& folder, std::string_view meetingDate);

// The main window's "保存": SaveBetFile, then on success empties the list, resets the status panels to
// "合計BET" / "合計金額" and beeps. A missing folder shows folder + line break + " フォルダが見つかりません"
// (warning); a refused row or a failed write shows why; in each case the list stays as it is.
BetFileResult WriteBetFile(BetList& list, BetStatus& status, const std::string& folder, std::string_view meetingDate,
                           Dialogs& dialogs, Beeper& beeper);

}  // namespace tw
