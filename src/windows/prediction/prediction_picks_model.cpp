/*
 * Fills a nine-column grid with kRows picks from one of two prediction models. Each row holds a
 * bracket, quinella, exacta and trio pick beside the odds looked up for it from the race's loaded
 * readers. Picks that the race result confirms are then marked in the grid and in the status
 * panels. ShowPrediction runs each step that can fail through one wrapper that keeps only the
 * first failure in error_; Shown reports it after the window appears, and Reload discards it.
 * Presses select non-blank cells, and AddSelectedBets turns each selected cell into a bet through
 * the host, using its column's bet type.
 */
#include "windows/prediction/prediction_picks_model.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"
#include "analysis/ranking/sort_table.h"
#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "platform/dialogs.h"
#include "windows/grid/selection_keys.h"

namespace tw {
namespace {

// Four bet types share a row: the bracket pick and odds, the quinella pick with its quinella and
// wide odds, the exacta pick and odds, and the trio pick and odds. Reload's range tests depend on
// this order.
enum Col { kWak = 0, kWakOdds, kUmaRen, kUmaOdds, kWide, kUmaTan, kTanOdds, kFuk3, kFuk3Odds };

std::vector<GridColumn> Columns() {
  using A = CellAlign;
  return {{"枠連", 700, A::CentreBottom}, {"配当", 1000, A::RightBottom},   {"連複", 700, A::CentreBottom},
          {"馬連", 1000, A::RightBottom}, {"ﾜｲﾄﾞ", 1000, A::RightBottom},   {"馬単", 700, A::CentreBottom},
          {"配当", 1000, A::RightBottom}, {"３連複", 1000, A::RightBottom}, {"配当", 1000, A::RightBottom}};
}

// Thrown by need when a reader is null, so that step can tell this case from the others.
class MissingReader : public std::runtime_error {
 public:
  MissingReader() : std::runtime_error("オブジェクト変数または With ブロック変数が設定されていません。") {}
};

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// The pieces of a pick text: the first and last `width` characters, and for trios the middle pair.
std::string FirstOf(const std::string& text, std::size_t width) { return text.substr(0, std::min(width, text.size())); }
// A text no longer than width is returned whole.
std::string LastOf(const std::string& text, std::size_t width) {
  return text.size() <= width ? text : text.substr(text.size() - width);
}
// For a trio pick such as "03-07-12", FirstOf(text, 2), MiddleOf(text, 3, 2) and MiddleOf(text, 6,
// 2) give "03", "07" and "12"; a start past the end gives an empty piece, which Number rejects.
std::string MiddleOf(const std::string& text, std::size_t from, std::size_t width) {
  return from >= text.size() ? std::string() : text.substr(from, width);
}

// Blank or non-numeric text throws invalid_argument, which step records under its own error
// number, so the bad cell does not stop the rest of the fill.
int Number(const std::string& text) {
  const std::string_view digits = Trim(text);
  if (digits.empty() || !IsNumberText(digits)) throw std::invalid_argument("型が一致しません。");
  return static_cast<int>(IntegerValue(digits));
}

int CheckedIndex(int index) {
  // A non-positive index throws out_of_range, so the odds cell of that pick stays empty and step
  // records the error.
  if (index <= 0) throw std::out_of_range("インデックスが有効範囲にありません。");
  return index;
}

bool Blank(const std::string& text) { return Trim(text).empty(); }

}  // namespace

PredictionPicksModel::PredictionPicksModel(const RaceState& race, const Settings& settings, Dialogs& dialogs,
                                           RaceCardHost& host)
    : race_(race), settings_(settings), dialogs_(dialogs), host_(host) {
  commands_ = BuildCommands();
  // There are kPanels panels of equal fixed width; their texts stay empty until a prediction with
  // loaded results fills them.
  for (int i = 0; i < kPanels; ++i) {
    StatusPanel panel;
    panel.widthTwips = kPanelWidthTwips;
    panel.alignment = PanelAlignment::Centre;
    panels_.push_back(panel);
  }
  Build();
  // Nothing is predicted here; the grid stays blank until a prediction command runs.
  grid_.SetPressHandler([this](const GridPress& press) { OnPress(press); });
}

void PredictionPicksModel::Build() {
  GridUpdate update(grid_);
  grid_.Setup(Columns(), CellAlign::CentreCentre, 10);
  // There are no scroll bars and a fixed set of kRows data rows, which matches the fill loop's
  // rows 1..kRows.
  grid_.SetScrollBars(ScrollBars::None);
  grid_.SetDataRows(kRows);
}

CommandTable<PredictionCommand> PredictionPicksModel::BuildCommands() {
  using C = PredictionCommand;
  CommandTable<C> table;
  table.AddMenu("PredictionMenu", "予想(&Y)");
  // show makes one command per model: it fills the grid and calls Shown at once, so a fill error
  // is reported right after the command runs.
  auto show = [this](BatchModel model) {
    return [this, model] {
      ShowPrediction(model);
      Shown();
      return false;
    };
  };
  table.Add({.command = C::ShowMainPrediction,
             .name = "ShowMainPrediction",
             .menu = "PredictionMenu",
             .caption = "本紙(&H)",
             .run = show(BatchModel::Hon)});
  table.Add({.command = C::ShowLongshotPrediction,
             .name = "ShowLongshotPrediction",
             .menu = "PredictionMenu",
             .caption = "馬の穴(&A)",
             .run = show(BatchModel::Ana)});
  // AddBets and Close have no menu; only the two predictions sit under the prediction menu.
  table.Add({.command = C::AddBets, .name = "AddBets", .caption = "買目追加(&B)", .run = [this] {
               return AddSelectedBets(), false;
             }});
  table.Add({.command = C::Close, .name = "Close", .caption = "閉じる(&C)", .run = [] { return true; }});
  return table;
}

void PredictionPicksModel::ShowPrediction(BatchModel model) {
  model_ = model;
  error_.reset();
  // Runs one step and keeps only the first error, swallowing later ones; each exception kind maps
  // to its own fixed number and message. The fill goes on after a failed step, so one bad pick
  // leaves only its own cells blank.
  auto step = [this](auto&& body) {
    try {
      body();
    } catch (const PatternKeyError& e) {
      if (!error_) error_ = FillError{e.Number(), e.Description()};
    } catch (const MissingReader& e) {
      if (!error_) error_ = FillError{91, e.what()};
    } catch (const std::out_of_range&) {
      if (!error_) error_ = FillError{9, "インデックスが有効範囲にありません。"};
    } catch (const std::invalid_argument&) {
      if (!error_) error_ = FillError{13, "型が一致しません。"};
    } catch (const std::exception& e) {
      if (!error_) error_ = FillError{5, e.what()};
    }
  };
  auto need = [](const auto& reader) {
    if (!reader) throw MissingReader();
  };

  GridUpdate update(grid_);
  Build();
  caption_ = model == BatchModel::Hon ? kHonCaption : kAnaCaption;
  // Panel texts are cleared so that a new prediction never shows the hits of the last one when
  // results are not loaded.
  for (StatusPanel& panel : panels_) panel.text.clear();

  // The runner count is clamped to 0..18; n goes to the model and to every index function.
  const int n = std::clamp(race_.RunnerCount, 0, 18);
  std::unique_ptr<PredictionModel> picks;
  if (model == BatchModel::Hon)
    picks = std::make_unique<YosouHon>();
  else
    picks = std::make_unique<YosouAna>();
  bool ready = false;
  // A null CurWak or a failure in the model stops the whole fill here, even when other odds are
  // loaded; the grid stays as Build left it and the panels stay empty.
  step([&] {
    need(race_.CurWak);
    RaceModelInput input(race_);
    SortTable table;
    picks->Yosou(input, table, static_cast<std::int16_t>(n));
    ready = true;
  });
  if (!ready) return;

  for (int k = 1; k <= kRows; ++k) {
    const std::string wak = picks->WakRen(k);
    const std::string uma = picks->UmaRen(k);
    const std::string tan = picks->UmaTan(k);
    const std::string fuk3 = picks->UmaFuk3(k);
    // The bracket, exacta and trio picks are always written, but the quinella pick is written only
    // when quinella odds are loaded.
    grid_.SetText(k, kWak, wak);
    if (!wak.empty() && race_.WakLoaded)
      step([&] {
        need(race_.CurWak);
        // A bracket pick is split into its first and last single characters.
        const int index = CheckedIndex(BracketPairIndex(Number(FirstOf(wak, 1)), Number(LastOf(wak, 1))));
        grid_.SetText(k, kWakOdds, Trimmed(race_.CurWak->Odds(index)));
      });
    if (race_.UmaLoaded) {
      grid_.SetText(k, kUmaRen, uma);
      if (!uma.empty())
        step([&] {
          need(race_.CurUma);
          // One pair index serves both the quinella odds and the wide odds of the same pair.
          const int index = CheckedIndex(PairIndex(Number(FirstOf(uma, 2)), Number(LastOf(uma, 2)), n));
          grid_.SetText(k, kUmaOdds, Trimmed(race_.CurUma->Odds(index)));
          grid_.SetText(k, kWide, Trimmed(race_.CurUma->WideL(index)));
        });
    }
    grid_.SetText(k, kUmaTan, tan);
    if (!tan.empty() && race_.TanLoaded)
      step([&] {
        need(race_.CurTan);
        const int index = CheckedIndex(ExactaIndex(Number(FirstOf(tan, 2)), Number(LastOf(tan, 2)), n));
        grid_.SetText(k, kTanOdds, Trimmed(race_.CurTan->Odds(index)));
      });
    grid_.SetText(k, kFuk3, fuk3);
    if (!fuk3.empty() && race_.Fuk3Loaded)
      step([&] {
        need(race_.CurFuk3);
        // The trio offsets come from the same reader whose odds are read.
        const int index = CheckedIndex(TrioIndex(race_.CurFuk3->TrioOffsets(), Number(FirstOf(fuk3, 2)),
                                                 Number(MiddleOf(fuk3, 3, 2)), Number(MiddleOf(fuk3, 6, 2)), n));
        grid_.SetText(k, kFuk3Odds, Trimmed(race_.CurFuk3->Odds(index)));
      });
  }

  if (race_.SeiLoaded) {
    std::vector<bool> hits(kPanels, false);
    step([&] {
      need(race_.CurSei);
      MarkHits(*race_.CurSei, hits);
    });
    // In fields of 8 runners or fewer, a missed quinella is left blank; a missed wide is blank
    // there too, and also whenever PatType is not 0. Missed exacta and trio picks are always
    // blank, while the bracket panel always reads hit or miss. If the result reader is null, every
    // hit stays false.
    const bool small = n <= 8;
    panels_[0].text = hits[0] ? "枠連的中" : "枠連外れ";
    panels_[1].text = hits[1] ? "馬連的中" : small ? "" : "馬連外れ";
    panels_[2].text = hits[2] ? "ワイド的中" : (small || settings_.PatType != 0) ? "" : "ワイド外れ";
    panels_[3].text = hits[3] ? "馬単的中" : "";
    panels_[4].text = hits[4] ? "３連複的中" : "";
  }
}

void PredictionPicksModel::Reload() {
  if (!model_) return;
  // A cell stands for its column and the pick of its bet type in its row.
  const CellKey pick = [](const GridModel& grid, CellPos cell) {
    if (Blank(grid.Text(cell.row, cell.col))) return std::string();
    const int pickColumn = cell.col <= kWakOdds   ? kWak
                           : cell.col <= kWide    ? kUmaRen
                           : cell.col <= kTanOdds ? kUmaTan
                                                  : kFuk3;
    return std::to_string(cell.col) + "/" + grid.Text(cell.row, pickColumn);
  };
  const std::vector<std::string> selected = SelectedKeys(grid_, pick);
  ShowPrediction(*model_);
  // A reload shows no message, because the fill error is dropped before Shown could report it.
  error_.reset();
  SelectKeys(grid_, selected, pick);
}

// hits is indexed like the panels: 0 bracket, 1 quinella, 2 wide, 3 exacta, 4 trio. Three result
// slots are checked for bracket and quinella, five for wide and exacta, and four for trio; only
// the odds cell is tinted, never the pick.
void PredictionPicksModel::MarkHits(const SeiReader& sei, std::vector<bool>& hits) {
  for (int k = 1; k <= kRows; ++k) {
    const std::string& wak = grid_.Text(k, kWak);
    const std::string& uma = grid_.Text(k, kUmaRen);
    const std::string& tan = grid_.Text(k, kUmaTan);
    const std::string& fuk3 = grid_.Text(k, kFuk3);
    for (int j = 1; j <= 3; ++j) {
      // The result's bracket text is trimmed before comparing; the quinella, wide and trio texts
      // are compared as the reader returns them.
      if (!Blank(wak) && wak == Trimmed(sei.WakRen(j))) {
        grid_.SetBack(k, kWakOdds, kBracketHit);
        hits[0] = true;
      }
      const std::string quinella = sei.UmaRen(j);
      if (!Blank(quinella) && quinella == uma) {
        grid_.SetBack(k, kUmaOdds, kPairHit);
        hits[1] = true;
      }
    }
    for (int j = 1; j <= 5; ++j) {
      const std::string wide = sei.WideRen(j);
      if (!Blank(wide) && !Blank(uma) && wide == uma) {
        grid_.SetBack(k, kWide, kWideHit);
        hits[2] = true;
      }
      // Exacta picks are matched through SameExacta rather than by plain text equality.
      if (!Blank(tan) && SameExacta(tan, sei.UmaTan(j))) {
        grid_.SetBack(k, kTanOdds, kPairHit);
        hits[3] = true;
      }
    }
    for (int j = 1; j <= 4; ++j) {
      const std::string trio = sei.UmaFuk3(j);
      if (!Blank(trio) && !Blank(fuk3) && trio == fuk3) {
        grid_.SetBack(k, kFuk3Odds, kPairHit);
        hits[4] = true;
      }
    }
  }
}

void PredictionPicksModel::Shown() {
  if (!error_) return;
  const FillError error = *error_;
  // The error is cleared before the dialog so that it is shown only once.
  error_.reset();
  // The number is joined straight to the description, with no separator between them.
  dialogs_.ShowMessage("Err " + std::to_string(error.number) + error.description, "", MessageIcon::Warning,
                       MessageButtons::Ok);
}

void PredictionPicksModel::OnPress(const GridPress& press) {
  // A header press handled as a sort ends here; only a left press on a non-blank data cell toggles
  // its selection.
  if (grid_.SortOnHeaderPress(press.row, press.col)) return;
  if (press.button != MouseButton::Left || !grid_.IsDataCell(press.row, press.col)) return;
  if (Blank(grid_.Text(press.row, press.col))) return;
  grid_.ToggleSelected(press.row, press.col);
}

void PredictionPicksModel::AddSelectedBets() {
  GridUpdate update(grid_);
  for (const CellPos& cell : grid_.SelectedCells()) {
    const int r = cell.row;
    std::string type, first, second, third, odds;
    // The column decides the bet type: a pick cell and its odds cell give the same bet, while
    // kWide turns the quinella pick into a wide bet with the wide odds. The default case covers
    // both trio columns.
    switch (cell.col) {
      case kWak:
      case kWakOdds: {
        const std::string& pick = grid_.Text(r, kWak);
        type = "枠連";
        first = FirstOf(pick, 1);
        second = LastOf(pick, 1);
        odds = grid_.Text(r, kWakOdds);
        break;
      }
      case kUmaRen:
      case kUmaOdds:
      case kWide: {
        const std::string& pick = grid_.Text(r, kUmaRen);
        type = cell.col == kWide ? "ﾜｲﾄﾞ" : "馬連";
        first = FirstOf(pick, 2);
        second = LastOf(pick, 2);
        odds = grid_.Text(r, cell.col == kWide ? kWide : kUmaOdds);
        break;
      }
      case kUmaTan:
      case kTanOdds: {
        const std::string& pick = grid_.Text(r, kUmaTan);
        type = "馬単";
        first = FirstOf(pick, 2);
        second = LastOf(pick, 2);
        odds = grid_.Text(r, kTanOdds);
        break;
      }
      default: {
        const std::string& pick = grid_.Text(r, kFuk3);
        type = "３連複";
        first = FirstOf(pick, 2);
        second = MiddleOf(pick, 3, 2);
        third = MiddleOf(pick, 6, 2);
        odds = grid_.Text(r, kFuk3Odds);
        break;
      }
    }
    // third stays empty for pair bets.
    host_.AddBet(type, first, second, third, odds);
    grid_.SetSelected(r, cell.col, false);
  }
  // Called once, after all the bets have been added.
  host_.UpdateBetTotals();
}

}  // namespace tw
