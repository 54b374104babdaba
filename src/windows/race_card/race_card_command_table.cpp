// The race card's command table: its six tool bars, the ﾌｧｲﾙ and オッズ menus and 閉じる, when each
// command can run and what it runs.
#include <functional>
#include <string>
#include <tuple>

#include "windows/race_card/race_card_model.h"

namespace tw {
namespace {

// Why a button of a window that this version does not have stays disabled.
constexpr const char* kOddsWindowsTip = "オッズ表は次の版で開けるようになります";
// Each of these tips is returned by whyUnavailable when the matching callback in views_ is not
// set. kPopularityTip is shared by the axis, box, popularity and trio-popularity commands.
constexpr const char* kPopularityTip = "人気順の表は次の版で開けるようになります";
constexpr const char* kResultsTip = "成績の表示は次の版で使えるようになります";
constexpr const char* kSavedOddsTip = "保存オッズの読込は次の版で使えるようになります";
constexpr const char* kPredictionTip = "レースの予想は次の版で使えるようになります";
constexpr const char* kPrintTip = "印刷は次の版で使えるようになります";
constexpr const char* kJockeyTip = "今日の騎乗馬は次の版で使えるようになります";
// The odds-movement command's reason when its callback is not set.
constexpr const char* kHistoryTip = "オッズの履歴がありません";

}  // namespace

// The lambdas capture this and read flags_, views_, patType_, runners_ and showChanges_ each time
// they are called, so the table follows later changes without being rebuilt but must not outlive
// the model. Every run returns false except Close, which returns true.
CommandTable<RaceCardCommand> RaceCardModel::BuildCommands() {
  using C = RaceCardCommand;
  CommandTable<C> table;
  table.AddMenu("FileMenu", "ﾌｧｲﾙ(&F)");
  table.AddMenu("OddsMenu", "オッズ(&O)");
  // A race counts as shown once its win odds are loaded. This lambda is copied into the enabled
  // tests below.
  auto raceShown = [this] { return static_cast<bool>(flags_.WakLoaded); };
  // Returns an empty reason when the command is available, otherwise the given tip.
  auto unless = [](bool available, const char* tip) { return available ? std::string() : std::string(tip); };

  // `return PreviousRace(), false` uses the comma operator: the step runs and then false keeps the
  // window open.
  table.Add({.command = C::PreviousRace,
             .name = "PreviousRace",
             .toolBar = 1,
             .tip = "前のレース",
             .icon = "race-previous",
             .run = [this] { return PreviousRace(), false; }});
  table.Add({.command = C::NextRace,
             .name = "NextRace",
             .toolBar = 1,
             .tip = "次のレース",
             .icon = "race-next",
             .run = [this] { return NextRace(), false; }});

  // One row per odds pool: hasOdds holds that pool's own test, on top of the shown race and the
  // set callback.
  struct OddsButton {
    C command;
    const char* name;
    OddsMatrixKind kind;
    const char* tip;
    const char* icon;
    std::function<bool()> hasOdds;
  };
  // The bracket pool has no test of its own because its odds come with the win odds. Wide needs
  // the quinella file and a PAT type other than 2.
  const OddsButton odds[] = {
      {C::ShowBracketQuinellaOdds, "ShowBracketQuinellaOdds", OddsMatrixKind::BracketQuinella, "枠連", "odds-bracket",
       [] { return true; }},
      {C::ShowQuinellaOdds, "ShowQuinellaOdds", OddsMatrixKind::Quinella, "馬連", "odds-quinella",
       [this] { return static_cast<bool>(flags_.UmaLoaded); }},
      {C::ShowWideOdds, "ShowWideOdds", OddsMatrixKind::Wide, "ワイド", "odds-wide",
       [this] { return flags_.UmaLoaded && patType_ != 2; }},
      {C::ShowExactaOdds, "ShowExactaOdds", OddsMatrixKind::Exacta, "馬単", "odds-exacta",
       [this] { return static_cast<bool>(flags_.TanLoaded); }},
      {C::ShowTrioOdds, "ShowTrioOdds", OddsMatrixKind::Trio, "３連複", "odds-trio",
       [this] { return static_cast<bool>(flags_.Fuk3Loaded); }},
  };
  for (const OddsButton& button : odds) {
    // The kind is copied to a local so the run lambda captures it by value rather than through the
    // loop variable.
    const OddsMatrixKind kind = button.kind;
    // whyUnavailable looks only at the callback. A button that is disabled because its pool is not
    // loaded therefore has an empty reason.
    table.Add({.command = button.command,
               .name = button.name,
               .toolBar = 2,
               .tip = button.tip,
               .icon = button.icon,
               .enabled = [this, raceShown,
                           hasOdds = button.hasOdds] { return views_.ShowOddsWindow && raceShown() && hasOdds(); },
               .whyUnavailable = [this, unless] { return unless(views_.ShowOddsWindow != nullptr, kOddsWindowsTip); },
               .run = [this, kind] { return views_.ShowOddsWindow(kind), false; }});
  }

  // The axis view is passed runners_ and 1.
  table.Add({.command = C::ShowAxisView,
             .name = "ShowAxisView",
             .menu = "OddsMenu",
             .caption = "軸馬",
             .toolBar = 3,
             .tip = "軸流し",
             .icon = "axis-view",
             .enabled = [this, raceShown] { return raceShown() && views_.ShowAxisView; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowAxisView != nullptr, kPopularityTip); },
             .run = [this] { return views_.ShowAxisView(runners_, 1), false; }});
  table.Add({.command = C::ShowBoxView,
             .name = "ShowBoxView",
             .menu = "OddsMenu",
             .caption = "ﾎﾞｯｸｽ",
             .toolBar = 3,
             .tip = "ボックス",
             .icon = "box-view",
             .enabled = [this, raceShown] { return raceShown() && views_.ShowBoxView; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowBoxView != nullptr, kPopularityTip); },
             .run = [this] { return views_.ShowBoxView(runners_), false; }});
  table.Add({.command = C::ShowPopularityView,
             .name = "ShowPopularityView",
             .menu = "OddsMenu",
             .caption = "人気順",
             .toolBar = 3,
             .tip = "人気順",
             .icon = "popularity-view",
             .enabled = [this, raceShown] { return raceShown() && views_.ShowPopularityView; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowPopularityView != nullptr, kPopularityTip); },
             .run = [this] { return views_.ShowPopularityView(runners_), false; }});
  // Trio popularity also needs the trio odds file.
  table.Add({.command = C::ShowTrioPopularity,
             .name = "ShowTrioPopularity",
             .toolBar = 3,
             .tip = "３連複人気",
             .icon = "trio-popularity",
             .enabled = [this, raceShown] { return raceShown() && flags_.Fuk3Loaded && views_.ShowTrioPopularity; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowTrioPopularity != nullptr, kPopularityTip); },
             .run = [this] { return views_.ShowTrioPopularity(), false; }});
  // Results depend only on the results file and the callback, not on the win odds. This command
  // has no tip text.
  table.Add({.command = C::ShowResults,
             .name = "ShowResults",
             .toolBar = 4,
             .icon = "results",
             .enabled = [this] { return flags_.SeiLoaded && views_.ShowResults; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowResults != nullptr, kResultsTip); },
             .run = [this] { return views_.ShowResults(), false; }});
  // Opening saved odds does not depend on a race being shown; only the callback matters.
  table.Add({.command = C::OpenSavedOdds,
             .name = "OpenSavedOdds",
             .menu = "FileMenu",
             .caption = "開く",
             .toolBar = 4,
             .tip = "保存オッズ読込",
             .icon = "archive-open",
             .enabled = [this] { return static_cast<bool>(views_.OpenSavedOdds); },
             .whyUnavailable = [this, unless] { return unless(views_.OpenSavedOdds != nullptr, kSavedOddsTip); },
             .run = [this] { return views_.OpenSavedOdds(), false; }});
  // Two prediction buttons share one shape and differ only in the BatchModel they pass.
  for (const auto& [command, name, model, tip, icon] :
       {std::tuple{C::ShowMainPrediction, "ShowMainPrediction", BatchModel::Hon, "本紙予想", "predict-main"},
        std::tuple{C::ShowLongshotPrediction, "ShowLongshotPrediction", BatchModel::Ana, "馬の穴",
                   "predict-longshot"}}) {
    // The structured binding is copied to a plain variable so the run lambda captures the model by
    // value.
    const BatchModel chosen = model;
    table.Add({.command = command,
               .name = name,
               .toolBar = 5,
               .tip = tip,
               .icon = icon,
               .enabled = [this, raceShown] { return raceShown() && views_.ShowPrediction; },
               .whyUnavailable = [this, unless] { return unless(views_.ShowPrediction != nullptr, kPredictionTip); },
               .run = [this, chosen] { return views_.ShowPrediction(chosen), false; }});
  }
  // Adding bets has no enabled test here; it runs the model's own AddBets.
  table.Add(
      {.command = C::AddBets, .name = "AddBets", .toolBar = 6, .tip = "買目追加", .icon = "bet-add", .run = [this] {
         return AddBets(), false;
       }});
  // Close is the only run that returns true, which asks the window to close.
  table.Add({.command = C::Close,
             .name = "Close",
             .caption = "閉じる",
             .toolBar = 6,
             .tip = "閉じる",
             .icon = "window-close",
             .run = [] { return true; }});
  // Print appears only on the ﾌｧｲﾙ menu, after a separator, with no tool-bar position.
  table.Add({.command = C::Print,
             .name = "Print",
             .menu = "FileMenu",
             .caption = "印刷",
             .separatorBefore = true,
             .enabled = [this] { return static_cast<bool>(views_.Print); },
             .whyUnavailable = [this, unless] { return unless(views_.Print != nullptr, kPrintTip); },
             .run = [this] { return views_.Print(), false; }});
  // Needs the jockey files found and the callback set. The run goes through
  // ShowJockeyRidesOfCurrentRow rather than calling the callback directly.
  table.Add({.command = C::ShowJockeyRides,
             .name = "ShowJockeyRides",
             .menu = "OddsMenu",
             .caption = "今日の騎乗馬",
             .separatorBefore = true,
             .enabled = [this] { return jockeyFilesFound_ && views_.ShowJockeyMounts; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowJockeyMounts != nullptr, kJockeyTip); },
             .run = [this] { return ShowJockeyRidesOfCurrentRow(), false; }});
  // The caption is read whenever the menu is shown, so it shows the way back while changes are on.
  // Each run flips showChanges_.
  table.Add({.command = C::ShowOddsChanges,
             .name = "ShowOddsChanges",
             .menu = "OddsMenu",
             .captionNow = [this] { return std::string(showChanges_ ? "指数・差異に戻す" : "単勝オッズの変化"); },
             .separatorBefore = true,
             .enabled = raceShown,
             .run = [this] { return SetShowOddsChanges(!showChanges_), false; }});
  // Odds movement needs a shown race and its callback. Without the callback, the reason is that
  // there is no odds history.
  table.Add({.command = C::ShowOddsMovement,
             .name = "ShowOddsMovement",
             .menu = "OddsMenu",
             .caption = "オッズの推移",
             .enabled = [this, raceShown] { return raceShown() && views_.ShowOddsMovement; },
             .whyUnavailable = [this, unless] { return unless(views_.ShowOddsMovement != nullptr, kHistoryTip); },
             .run = [this] { return views_.ShowOddsMovement(), false; }});
  // Returned by value to the model, which keeps it.
  return table;
}

}  // namespace tw
