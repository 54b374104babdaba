#pragma once
// The main window's commands: the enum, the web commands that the iPAT menu and A-PAT CLUB run,
// and the helpers its table uses.
#include <string>
#include <string_view>
#include <utility>

#include "automation/web/web_commands.h"

namespace tw {

// Every command of the main window's menus, tool bars and investment buttons, in menu order.
enum class MainCommand {
  // ﾌｧｲﾙ and tool bar 1.
  BetFilePicture,  // the tool bar's picture of a bet file; never runs
  SaveBets,
  NewBetList,
  DeletePatOdds,
  // 予想: each model's three reports of today, its three verifications of a saved day, VORN.
  MainQuinella,
  MainExacta,
  MainTrio,
  MainVerifyQuinella,
  MainVerifyExacta,
  MainVerifyTrio,
  LongshotQuinella,
  LongshotExacta,
  LongshotTrio,
  LongshotVerifyQuinella,
  LongshotVerifyExacta,
  LongshotVerifyTrio,
  MainVornText,
  LongshotVornText,
  SeasonWindow,
  SimulatorWindow,
  LedgerWindow,  // 収支: the ledger's totals (the desktop opens it)
  // iPAT.
  IpatLogin,
  IpatInfo,
  IpatInquiryMenu,
  IpatLatestVotes,
  IpatVoteByReceipt,
  IpatReceiptInquiry,
  IpatBalance,
  IpatPreviousDayVotes,
  IpatPreviousDayReceipts,
  // ｵﾌﾟｼｮﾝ and tool bar 2.
  APatClub,
  StartPat,
  ClosePat,
  FetchVotingOutlineAt9,
  FetchVotingOutlineAt7,
  StartSupportProgram,
  StartQuillet,
  // 投票額: the five amounts, the row commands.
  Amount1,
  Amount2,
  Amount3,
  Amount4,
  Amount5,
  DeleteRow,
  DeleteAllRows,
  SelectAllRows,
  UnselectAllRows,
  KellyAmounts,
  // 設定, ﾍﾙﾌﾟ.
  OpenSettings,
  HelpContents,
  HelpKeywords,
  OpenJraSite,
  OpenHomePage,
  WriteEmail,
  ShowVersion,
  // Tool bars 3 and 4.
  OpenSavedOdds,
  SaveOdds,
  RefreshMeetings,
  VotingReport,
  // The investment buttons 平均投資 and 平均払戻.
  InvestEvenly,
  InvestForEvenReturn,
  Close,
};

// The main window's commands that the browser runs, and what each asks of it.
inline constexpr std::pair<MainCommand, WebCommand> kWebMenuCommands[] = {
    {MainCommand::IpatLogin, WebCommand::IpatLogin},
    {MainCommand::IpatInfo, WebCommand::IpatInfo},
    {MainCommand::IpatInquiryMenu, WebCommand::IpatInquiryMenu},
    {MainCommand::IpatLatestVotes, WebCommand::IpatLatestVotes},
    {MainCommand::IpatVoteByReceipt, WebCommand::IpatVoteByReceipt},
    {MainCommand::IpatReceiptInquiry, WebCommand::IpatReceiptInquiry},
    {MainCommand::IpatBalance, WebCommand::IpatBalance},
    {MainCommand::IpatPreviousDayVotes, WebCommand::IpatPreviousDayVotes},
    {MainCommand::IpatPreviousDayReceipts, WebCommand::IpatPreviousDayReceipts},
    {MainCommand::APatClub, WebCommand::APatClub},
};

// Why a command that needs the PAT software's driver, or the browser, is not available.
inline constexpr const char* kPatDriverTip = "PATソフトの操作は次の版で使えるようになります";
inline constexpr const char* kWebLoginTip = "iPAT・A-PATへのログインは次の版で使えるようになります";

// "De-" + anything + ".jra", letters in any case (the PAT files come from Windows).
bool MatchesPatFilePattern(std::string_view name, std::string_view prefix);

}  // namespace tw
