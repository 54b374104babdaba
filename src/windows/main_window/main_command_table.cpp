// The main window's command table: every menu item, tool-bar button and investment button, where
// it appears, when it can run and what it does.
#include <tuple>

#include "automation/gate/automation_gate.h"
#include "bets/bet_amount.h"
#include "platform/dialogs.h"
#include "program/launcher/launcher.h"
#include "windows/main_window/main_commands.h"
#include "windows/main_window/main_window_model.h"

namespace tw {

// The constructor calls this once and copies its menus and tool bars into the window state. Every
// enabled and run here is a lambda that reads state when it is asked, so a later RefreshCommands
// picks up new settings without a rebuild.
CommandTable<MainCommand> MainWindowModel::BuildCommands() {
  using C = MainCommand;
  CommandTable<C> table;
  using Row = CommandTable<C>::Row;
  // Each top menu and submenu gets the WhenAnyItemIs rule; the third argument names the parent,
  // which puts the next three menus under 予想.
  const auto any = MenuEnabled::WhenAnyItemIs;
  table.AddMenu("FileMenu", "ﾌｧｲﾙ(&F)", {}, false, any);
  table.AddMenu("PredictionMenu", "予想(&Y)", {}, false, any);
  table.AddMenu("MainPredictionMenu", "本紙", "PredictionMenu", false, any);
  table.AddMenu("LongshotPredictionMenu", "馬の穴", "PredictionMenu", false, any);
  table.AddMenu("VornMenu", "VORN形式", "PredictionMenu", false, any);
  table.AddMenu("IpatMenu", "iPAT(&L)", {}, false, any);
  table.AddMenu("OptionsMenu", "ｵﾌﾟｼｮﾝ(&O)", {}, false, any);
  table.AddMenu("AmountMenu", "投票額(&M)", {}, false, any);
  table.AddMenu("SettingsMenu", "設定(&S)", {}, false, any);
  table.AddMenu("HelpMenu", "ﾍﾙﾌﾟ(&H)", {}, false, any);

  // A command that a module wired in by the program runs instead (the browser logins, the season
  // window): enabled exactly when it is there. A command that drives another program (the PAT
  // software, the browser) is refused with a word while another automation runs.
  auto add = [this, &table](Row row, bool drivesAnotherProgram = false) {
    const C command = row.command;
    // The lookup in more_.extraCommands runs at every call, not when the table is built. A module
    // wired in after construction is therefore still found. It answers a pointer to the stored
    // function, or nullptr when the command has none.
    auto extra = [this, command]() -> const std::function<void()>* {
      for (const auto& [which, run] : more_.extraCommands)
        if (which == command) return &run;
      return nullptr;
    };
    auto enabled = std::move(row.enabled);
    // A wired command overrides the row's own rule: it is enabled exactly when the stored function
    // is non-empty, so a row marked never becomes usable. Without one, a row that has no enabled
    // rule is always enabled.
    row.enabled = [extra, enabled] {
      if (const auto* run = extra()) return static_cast<bool>(*run);
      return !enabled || enabled();
    };
    auto run = std::move(row.run);
    row.run = [this, extra, run, drivesAnotherProgram] {
      // The automation check comes before the wired lookup, so a busy gate refuses wired browser
      // commands too. The check is skipped when no gate is wired.
      if (drivesAnotherProgram && more_.automations != nullptr && more_.automations->Running()) {
        ShowMessage(more_.automations->BusyMessage());
        return false;
      }
      // The comma expression runs the wired function and answers false, so a wired command never
      // closes the window. The row's own run is then ignored.
      if (const auto* wired = extra()) return (*wired)(), false;
      // A row with no run, such as a picture-only button, does nothing and keeps the window open.
      return run ? run() : false;
    };
    table.Add(std::move(row));
  };
  // Wraps a plain body as a run that answers false. Only Close answers true, which Run passes on
  // as "close the window".
  auto does = [](std::function<void()> body) {
    return [body = std::move(body)] {
      body();
      return false;
    };
  };
  // An enabled rule that is always false. It is for rows that only a wired module makes usable:
  // the bet-file picture, the season, simulator and ledger windows, and the browser commands.
  auto never = [] { return false; };

  // ﾌｧｲﾙ, tool bar 1.
  add({.command = C::BetFilePicture, .name = "BetFilePicture", .toolBar = 1, .icon = "bet-file", .enabled = never});
  add({.command = C::SaveBets,
       .name = "SaveBets",
       .menu = "FileMenu",
       .caption = "保存",
       .toolBar = 1,
       .tip = "保存",
       .icon = "document-save",
       .run = does([this] { SaveBetFile(); })});
  add({.command = C::NewBetList,
       .name = "NewBetList",
       .menu = "FileMenu",
       .caption = "新規作成",
       .toolBar = 1,
       .tip = "新規",
       .icon = "document-new",
       .run = does([this] {
         // The list is replaced first, then the count and total panels are refreshed. Notify with
         // BetList also makes the kept copy follow the now empty list.
         bets_.NewList();
         SyncStatusPanels();
         Notify(MainWindowChange::BetList);
       })});
  add({.command = C::DeletePatOdds,
       .name = "DeletePatOdds",
       .menu = "FileMenu",
       .caption = "PATオッズ削除",
       .separatorBefore = true,
       .run = does([this] { DeletePatOddsFiles(state_.PatDir); })});

  // 予想.
  struct ModelMenu {
    BatchModel model;
    const char* menu;
    const char* prefix;
    C first;
  };
  // Each model adds six commands numbered from its first one: k runs 0 to 5 over today's Quinella,
  // Exacta and Trio, then the three verifications. This relies on the enum listing them
  // consecutively in that order. For example, MainQuinella + 4 is MainVerifyExacta, named "Main" +
  // "Verify" + "Exacta".
  for (const ModelMenu& m : {ModelMenu{BatchModel::Hon, "MainPredictionMenu", "Main", C::MainQuinella},
                             ModelMenu{BatchModel::Ana, "LongshotPredictionMenu", "Longshot", C::LongshotQuinella}}) {
    int k = 0;
    for (const int source : {0, 1})
      for (const auto& [report, word, caption] :
           {std::tuple{ReportKind::Quinella, "Quinella", "馬連"}, std::tuple{ReportKind::Exacta, "Exacta", "馬単"},
            std::tuple{ReportKind::Trio, "Trio", "３連複"}}) {
        // The model and the report kind are copied into plain locals, and the lambda below
        // captures these copies by value.
        const BatchModel model = m.model;
        const ReportKind kind = report;
        add({.command = static_cast<C>(static_cast<int>(m.first) + k++),
             .name = std::string(m.prefix) + (source == 1 ? "Verify" : "") + word,
             .menu = m.menu,
             .caption = (source == 1 ? std::string("検証/") : std::string()) + caption,
             .separatorBefore = source == 1 && kind == ReportKind::Quinella,
             .run = does([this, model, source, kind] { RunPrediction(model, source, kind); })});
      }
  }
  add({.command = C::MainVornText,
       .name = "MainVornText",
       .menu = "VornMenu",
       .caption = "本紙",
       .run = does([this] { ExportVorn(BatchModel::Hon); })});
  add({.command = C::LongshotVornText,
       .name = "LongshotVornText",
       .menu = "VornMenu",
       .caption = "馬の穴",
       .run = does([this] { ExportVorn(BatchModel::Ana); })});
  // The season, simulator and ledger windows are opened by the desktop. They stay disabled unless
  // it wires them through extraCommands.
  add({.command = C::SeasonWindow,
       .name = "SeasonWindow",
       .menu = "PredictionMenu",
       .caption = "シーズン集計",
       .separatorBefore = true,
       .enabled = never});
  add({.command = C::SimulatorWindow,
       .name = "SimulatorWindow",
       .menu = "PredictionMenu",
       .caption = "ルールの試算",
       .enabled = never});
  add({.command = C::LedgerWindow,
       .name = "LedgerWindow",
       .menu = "PredictionMenu",
       .caption = "収支",
       .enabled = never});

  // iPAT and A-PAT CLUB: run by the browser when it is wired in.
  const auto webTip = [] { return std::string(kWebLoginTip); };
  // ipat and ipatNames are parallel arrays read at the same index i. Adding, removing or
  // reordering an item means changing both in step.
  const std::pair<C, const char*> ipat[] = {
      {C::IpatLogin, "iPATログイン"},
      {C::IpatInfo, "iPAT情報"},
      {C::IpatInquiryMenu, "iPAT照会メニュー"},
      {C::IpatLatestVotes, "最新投票内容"},
      {C::IpatVoteByReceipt, "受付番号投票"},
      {C::IpatReceiptInquiry, "受付番号照会"},
      {C::IpatBalance, "残高確認"},
      {C::IpatPreviousDayVotes, "前日受付番号投票内容照会"},
      {C::IpatPreviousDayReceipts, "前日受付番号照会"},
  };
  const char* const ipatNames[] = {
      "IpatLogin",          "IpatInfo",    "IpatInquiryMenu",      "IpatLatestVotes",        "IpatVoteByReceipt",
      "IpatReceiptInquiry", "IpatBalance", "IpatPreviousDayVotes", "IpatPreviousDayReceipts"};
  for (std::size_t i = 0; i < std::size(ipat); ++i) {
    const C command = ipat[i].first;
    // The trailing true marks these items as driving another program, so they are refused while an
    // automation runs. The separators split the menu into four groups.
    add({.command = command,
         .name = ipatNames[i],
         .menu = "IpatMenu",
         .caption = ipat[i].second,
         .separatorBefore =
             command == C::IpatLatestVotes || command == C::IpatBalance || command == C::IpatPreviousDayVotes,
         .enabled = never,
         .whyUnavailable = webTip},
        true);
  }

  // ｵﾌﾟｼｮﾝ, tool bar 2.
  const auto patDriver = [this] { return HasPatDriver(services_.patDrivers, state_.settings.PatType); };
  const auto patTip = [] { return std::string(kPatDriverTip); };
  // Only a Start request asks first, through ConfirmPatStart. If the user declines, the body
  // returns before the driver is called. Close and the two outline fetches go straight to
  // ControlPat.
  const auto pat = [this, does](PatRequest request) {
    return does([this, request] {
      // Driving the PAT software to vote over a spending cap asks first.
      if (request == PatRequest::Start && !ConfirmPatStart()) return;
      ControlPat(services_.patDrivers, state_.settings.PatType, request);
    });
  };
  add({.command = C::APatClub,
       .name = "APatClub",
       .menu = "OptionsMenu",
       .caption = "A-PAT CLUB",
       .enabled = never,
       .whyUnavailable = webTip},
      true);
  add({.command = C::StartPat,
       .name = "StartPat",
       .menu = "OptionsMenu",
       .caption = "PAT起動",
       .toolBar = 2,
       .tip = "PAT起動",
       .icon = "pat-start",
       .enabled = patDriver,
       .whyUnavailable = patTip,
       .run = pat(PatRequest::Start)},
      true);
  add({.command = C::ClosePat,
       .name = "ClosePat",
       .menu = "OptionsMenu",
       .caption = "PAT閉じる",
       .toolBar = 2,
       .tip = "PAT閉じる",
       .icon = "pat-close",
       .enabled = patDriver,
       .whyUnavailable = patTip,
       .run = pat(PatRequest::Close)},
      true);
  add({.command = C::FetchVotingOutlineAt9,
       .name = "FetchVotingOutlineAt9",
       .menu = "OptionsMenu",
       .caption = "投票要項取得９：００",
       .separatorBefore = true,
       .enabled = patDriver,
       .whyUnavailable = patTip,
       .run = pat(PatRequest::FetchVotingOutlineAt9)},
      true);
  add({.command = C::FetchVotingOutlineAt7,
       .name = "FetchVotingOutlineAt7",
       .menu = "OptionsMenu",
       .caption = "投票要項取得７：００",
       .enabled = patDriver,
       .whyUnavailable = patTip,
       .run = pat(PatRequest::FetchVotingOutlineAt7)},
      true);
  // Launching needs the windows service. LaunchProgram also returns early without it, so the item
  // is disabled rather than silently doing nothing.
  const auto windows = [this] { return more_.windows != nullptr; };
  add({.command = C::StartSupportProgram,
       .name = "StartSupportProgram",
       .menu = "OptionsMenu",
       .caption = "PAT投票支援ソフト",
       .separatorBefore = true,
       .toolBar = 2,
       .tip = "投票支援ソフト",
       .icon = "support-program",
       .enabled = windows,
       .run = does([this] { LaunchProgram(state_.settings.PatType); })});
  // Unlike the support program, which launches by the PAT type of the settings, this always passes
  // launcher index 4.
  add({.command = C::StartQuillet,
       .name = "StartQuillet",
       .menu = "OptionsMenu",
       .caption = "Quillet",
       .enabled = windows,
       .run = does([this] { LaunchProgram(4); })});

  // 投票額: the amounts follow the amount box; an amount that is not sold is disabled.
  for (int i = 0; i < 5; ++i) {
    // The caption is read again each time the menus are built, as item i of the amount box's menu
    // captions. The item is enabled only when SoldAmount accepts that caption, so an unsold amount
    // greys out.
    const auto caption = [this, i] { return bets_.Amount().MenuCaptions()[static_cast<std::size_t>(i)]; };
    // Relies on Amount1 to Amount5 being consecutive in the enum. Item i (0 to 4) is also the
    // index ApplyAmountCommand receives.
    add({.command = static_cast<C>(static_cast<int>(C::Amount1) + i),
         .name = "Amount" + std::to_string(i + 1),
         .menu = "AmountMenu",
         .captionNow = caption,
         .enabled = [caption] { return SoldAmount(caption()).has_value(); },
         .run = does([this, i] { ApplyAmountCommand(i); })});
  }
  // The last field is the item number passed to ApplyAmountCommand, which accepts 6, 7, 9 and 10
  // here. The numbers 5 and 8 are refused there, and 6 and 9 start the two separator groups.
  const std::tuple<C, const char*, const char*, int> rows[] = {
      {C::DeleteRow, "DeleteRow", "行取消", 6},
      {C::DeleteAllRows, "DeleteAllRows", "全取消", 7},
      {C::SelectAllRows, "SelectAllRows", "選択", 9},
      {C::UnselectAllRows, "UnselectAllRows", "解除", 10},
  };
  for (const auto& [command, name, caption, item] : rows) {
    const int index = item;
    add({.command = command,
         .name = name,
         .menu = "AmountMenu",
         .caption = caption,
         .separatorBefore = index == 6 || index == 9,
         .run = does([this, index] { ApplyAmountCommand(index); })});
  }
  // The Kelly stakes of the bets of the race on show, from the bankroll of the settings.
  add({.command = C::KellyAmounts,
       .name = "KellyAmounts",
       .menu = "AmountMenu",
       .caption = "ケリー基準の金額",
       .separatorBefore = true,
       .enabled =
           [this] { return state_.settings.Bankroll > 0 && !bets_.List().Empty() && race_.WakLoaded && race_.CurWak; },
       .run = does([this] { SetKellyAmounts(); })});

  // 設定.
  add({.command = C::OpenSettings,
       .name = "OpenSettings",
       .menu = "SettingsMenu",
       .caption = "初期設定",
       .run = does([this] {
         // The dialog may change the PAT type or other settings that the enabled rules read, so
         // the commands are refreshed afterwards. This happens even when no dialog is wired.
         if (more_.ShowSettingsDialog) more_.ShowSettingsDialog();
         RefreshCommands();
       })});

  // Tool bars 3 and 4, ﾍﾙﾌﾟ.
  add({.command = C::OpenSavedOdds,
       .name = "OpenSavedOdds",
       .toolBar = 3,
       .tip = "保存オッズ開く",
       .icon = "archive-open",
       .enabled = [this] { return static_cast<bool>(more_.ShowSavedRaces); },
       .run = does([this] {
         // Enabled only while ShowSavedRaces is wired, because it receives the list. OpenSavedOdds
         // reports its own failures and answers nullopt, so nothing is shown then.
         if (const auto races = OpenSavedOdds()) more_.ShowSavedRaces(*races);
       })});
  add({.command = C::SaveOdds,
       .name = "SaveOdds",
       .toolBar = 3,
       .tip = "PATオッズ保存",
       .icon = "archive-save",
       .run = does([this] { SaveOdds(); })});
  add({.command = C::RefreshMeetings,
       .name = "RefreshMeetings",
       .toolBar = 3,
       .tip = "開催情報の更新",
       .icon = "view-refresh",
       .run = does([this] { LoadMeetingList(); })});
  add({.command = C::VotingReport,
       .name = "VotingReport",
       .toolBar = 4,
       .tip = "投票要項",
       .icon = "voting-report",
       .run = does([this] { ShowVotingReport(); })});
  add({.command = C::HelpContents,
       .name = "HelpContents",
       .menu = "HelpMenu",
       .caption = "目次",
       .toolBar = 4,
       .tip = "ヘルプ",
       .icon = "help-contents",
       .run = does([this] { ShowHelp(0, services_.help); })});
  add({.command = C::HelpKeywords,
       .name = "HelpKeywords",
       .menu = "HelpMenu",
       .caption = "ｷｰﾜｰﾄﾞ",
       .run = does([this] { ShowHelp(1, services_.help); })});
  // Builds a run that opens the web link numbered which, with the settings, shell and dialogs as
  // they are when pressed.
  const auto link = [this, does](int which) {
    return does([this, which] { OpenWebLink(which, state_.settings, more_.shell, services_.dialogs); });
  };
  add({.command = C::OpenJraSite,
       .name = "OpenJraSite",
       .menu = "HelpMenu",
       .caption = "JRA",
       .separatorBefore = true,
       .run = link(0)});
  add({.command = C::OpenHomePage,
       .name = "OpenHomePage",
       .menu = "HelpMenu",
       .caption = "HomePage",
       .separatorBefore = true,
       .run = link(3)});
  add({.command = C::WriteEmail, .name = "WriteEmail", .menu = "HelpMenu", .caption = "E-Mail", .run = link(4)});
  add({.command = C::ShowVersion,
       .name = "ShowVersion",
       .menu = "HelpMenu",
       .caption = "ﾊﾞｰｼﾞｮﾝ",
       .separatorBefore = true,
       .run = does([this] {
         services_.dialogs.ShowMessage("ﾊﾞｰｼﾞｮﾝ " + state_.VersionText, "", MessageIcon::None, MessageButtons::Ok);
       })});

  // The investment buttons.
  add({.command = C::InvestEvenly, .name = "InvestEvenly", .run = does([this] { Invest(0); })});
  add({.command = C::InvestForEvenReturn, .name = "InvestForEvenReturn", .run = does([this] { Invest(1); })});

  // The only run that answers true. Run hands that on, and the desktop closes the main window.
  add({.command = C::Close,
       .name = "Close",
       .caption = "閉じる(&C)",
       .toolBar = 4,
       .tip = "閉じる",
       .icon = "window-close",
       .run = [] { return true; }});
  return table;
}

}  // namespace tw
