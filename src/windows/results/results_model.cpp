/*
 * Builds and fills the results window's two grids and four status panels from a RaceState. The
 * constructor lays out the grids once (Build) and then fills them (Fill). Each fill step runs
 * inside a guard that keeps only the first failure and lets the rest go on, so one bad reader
 * leaves blanks instead of an empty window, and a single message box reports it at the end.
 * FormatPayout formats every payout cell, and Closing writes the window position back to the
 * settings.
 */
#include "windows/results/results_model.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/text/numbers.h"
#include "patdata/combination/combination.h"
#include "platform/dialogs.h"

namespace tw {
namespace {

constexpr Rgb kLightCyan = 0xC0FFFF;
constexpr Rgb kLightYellow = 0xFFFFC0;
constexpr Rgb kLightRed = 0xFFC0C0;

std::vector<GridColumn> FinishColumns() {
  using A = CellAlign;
  return {{"着順", 500, A::CentreBottom}, {"馬番", 500, A::CentreBottom}, {"馬名", 2000, A::LeftBottom},
          {"着差", 1200, A::RightBottom}, {"単勝", 1000, A::RightBottom}, {"複勝", 1000, A::RightBottom}};
}

std::vector<GridColumn> PayoutColumns() {
  using A = CellAlign;
  return {{"払戻", 680, A::CentreBottom}, {"連勝", 900, A::CentreBottom}, {"配当", 950, A::RightBottom},
          {"連勝", 900, A::CentreBottom}, {"配当", 950, A::RightBottom},  {"連勝", 900, A::CentreBottom},
          {"配当", 950, A::RightBottom}};
}

struct PayoutRow {
  const char* label;
  Rgb back;
};
// Row k of the payout grid; the order matches the cells array in Fill, where the two ﾜｲﾄﾞ rows and
// the two 馬単 rows take pairs c and c+3 of a column.
constexpr PayoutRow kPayoutLabels[ResultsModel::kPayoutRows] = {
    {"枠連", kLightCyan}, {"馬連", kLightYellow}, {"ﾜｲﾄﾞ", kLightRed},      {"ﾜｲﾄﾞ", kLightRed},
    {"馬単", kLightCyan}, {"馬単", kLightCyan},   {"３連複", kLightYellow},
};

std::vector<StatusPanel> BuildPanels() {
  // Four characters per panel width, in steps of five; every panel centred but the second.
  const std::string widths = ResultsModel::kStatusWidths;
  std::vector<StatusPanel> panels;
  for (int i = 0; i < 4; ++i) {
    StatusPanel panel;
    // With "1000,2500,1000,2000", i=1 reads substr(5,4) = "2500"; each width must stay four digits
    // followed by one separator.
    panel.widthTwips = static_cast<int>(IntegerValue(widths.substr(static_cast<std::size_t>(i) * 5, 4)));
    panel.alignment = i == 1 ? PanelAlignment::Left : PanelAlignment::Centre;
    panels.push_back(panel);
  }
  return panels;
}

std::string Trimmed(const std::string& text) { return std::string(Trim(text)); }

// A reader the fill needs is not there.
class MissingReader : public std::runtime_error {
 public:
  MissingReader() : std::runtime_error("オブジェクト変数または With ブロック変数が設定されていません。") {}
};

// Clamps to the int16 range the settings hold, so 40000 becomes 32767 rather than wrapping.
std::int16_t ToSetting(int twips) {
  return static_cast<std::int16_t>(std::clamp(twips, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                                              static_cast<int>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

std::string FormatPayout(const std::string& text) {
  std::string plain;
  for (char c : Trim(text))
    if (c != ',') plain.push_back(c);
  if (plain.empty() || !IsNumberText(plain)) return {};
  // RoundHalfEven drops the decimals: "12,340.5" becomes 12340, since a half rounds to the even
  // neighbour.
  const long long value = RoundHalfEven(NumericValue(plain));
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits after it: "12340"
    // gets one at i=2, giving "12,340".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return value < 0 ? "-" + grouped : grouped;
}

ResultsModel::ResultsModel(Settings& settings, Dialogs& dialogs, const RaceState& race)
    : settings_(settings), dialogs_(dialogs) {
  topTwips_ = settings_.frmSeiTop;
  leftTwips_ = settings_.frmSeiLeft;
  commands_.Add(
      {.command = ResultsCommand::Close, .name = "Close", .caption = "閉じる(&C)", .run = [] { return true; }});
  panels_ = BuildPanels();
  // Build must run first, because Fill writes into the rows and columns it set up.
  Build();
  Fill(race);
}

void ResultsModel::Build() {
  GridUpdate finishUpdate(finish_);
  finish_.Setup(FinishColumns(), CellAlign::CentreCentre, 10);
  finish_.SetScrollBars(ScrollBars::None);
  finish_.SetDataRows(kFinishRows);
  finish_.SetFixedColumns(1);
  // The row numbers first; the header then takes cell (0, 0) back.
  for (int row = 0; row <= kFinishRows; ++row) finish_.SetText(row, 0, std::to_string(row));
  finish_.SetText(0, 0, FinishColumns().front().header);

  GridUpdate payoutUpdate(payouts_);
  payouts_.Setup(PayoutColumns(), CellAlign::CentreCentre, 10);
  payouts_.SetScrollBars(ScrollBars::None);
  payouts_.SetDataRows(kPayoutRows);
  payouts_.SetFixedColumns(1);
  for (int row = 1; row <= kPayoutRows; ++row) {
    const PayoutRow& label = kPayoutLabels[row - 1];
    payouts_.SetText(row, 0, label.label);
    payouts_.SetFontSize(row, 0, 10);
    payouts_.SetBack(row, 0, label.back);
  }
}

void ResultsModel::Fill(const RaceState& race) {
  struct FillError {
    int number = 0;
    std::string description;
  };
  std::optional<FillError> error;
  // A failing step is remembered (the first failure is the one reported) and the fill goes on.
  auto step = [&error](auto&& body) {
    try {
      body();
    } catch (const MissingReader& e) {
      // A missing reader reports 91, an out-of-range index 9, and any other exception 5 with its
      // own text.
      if (!error) error = FillError{91, e.what()};
    } catch (const std::out_of_range& e) {
      if (!error) error = FillError{9, "インデックスが有効範囲にありません。"};
    } catch (const std::exception& e) {
      if (!error) error = FillError{5, e.what()};
    }
  };
  auto need = [](const auto& reader) {
    if (!reader) throw MissingReader();
  };

  caption_ = race.SeiLoaded ? kResultsCaption : kCaption;
  // Panels are cleared first, so a failed step leaves its panel empty rather than stale.
  for (StatusPanel& panel : panels_) panel.text.clear();
  step([&] {
    need(race.CurWak);
    panels_[0].text = race.CurWak->Baba() + " " + race.CurWak->Race() + "R";
    panels_[1].text = race.CurWak->RaceCaption();
  });

  if (race.SeiLoaded) {
    // A missing results reader records error 91; the loops below check the reader themselves and
    // are skipped.
    step([&] { need(race.CurSei); });
    GridUpdate finishUpdate(finish_);
    GridUpdate payoutUpdate(payouts_);
    const int n = race.RunnerCount;
    for (int i = 1; i <= kFinishRows && race.CurSei; ++i) {
      // One step per row, so a row that throws leaves only that row unfinished.
      step([&] {
        const SeiReader& sei = *race.CurSei;
        finish_.SetText(i, 0, Trimmed(sei.Chakjun(i)));
        finish_.SetText(i, 1, Trimmed(sei.ChakUma(i)));
        finish_.SetText(i, 2, Trimmed(sei.Bamei(i)));
        finish_.SetText(i, 3, Trimmed(sei.Chaksa(i)));
        finish_.SetText(i, 5, FormatPayout(sei.FukHaito(i)));
        // Only a horse of the field takes its bracket's colours.
        const long long h = IntegerValue(sei.ChakUma(i));
        if (n != 0 && h >= 1 && h <= n) {
          finish_.SetBack(i, 0, HorseBackColor(static_cast<int>(h), n));
          finish_.SetFore(i, 0, HorseForeColor(static_cast<int>(h), n));
        }
      });
    }
    // Win payouts fill column 4 of the first two rows only.
    for (int i = 1; i <= 2 && race.CurSei; ++i)
      step([&] { finish_.SetText(i, 4, FormatPayout(race.CurSei->TanHaito(i))); });
    // Column pair c holds combinations in column 2c-1 and payouts in column 2c: c=2 writes columns
    // 3 and 4.
    for (int c = 1; c <= 3 && race.CurSei; ++c) {
      step([&] {
        const SeiReader& sei = *race.CurSei;
        const std::pair<std::string, std::string> cells[kPayoutRows] = {
            {sei.WakRen(c), sei.WakHaito(c)},      {sei.UmaRen(c), sei.UmaHaito(c)},
            {sei.WideRen(c), sei.WideHaito(c)},    {sei.WideRen(c + 3), sei.WideHaito(c + 3)},
            {sei.UmaTan(c), sei.UmaTanHaito(c)},   {sei.UmaTan(c + 3), sei.UmaTanHaito(c + 3)},
            {sei.UmaFuk3(c), sei.UmaFuk3Haito(c)},
        };
        for (int row = 1; row <= kPayoutRows; ++row) {
          payouts_.SetText(row, 2 * c - 1, cells[row - 1].first);
          payouts_.SetText(row, 2 * c, FormatPayout(cells[row - 1].second));
        }
      });
    }
    step([&] {
      need(race.CurSei);
      panels_[2].text = "天候 " + race.CurSei->Tenki();
      panels_[3].text = "馬場状態 " + race.CurSei->Babajoutai();
    });
  }
  finish_.SetCurrent(0, 0);
  payouts_.SetCurrent(0, 0);
  // Shown once after the whole fill, e.g. "Seiseki Err 91 ..." when CurWak is missing.
  if (error)
    dialogs_.ShowMessage("Seiseki Err " + std::to_string(error->number) + " " + error->description, "",
                         MessageIcon::Error, MessageButtons::Ok);
}

void ResultsModel::Closing(WindowShowState state, int topTwips, int leftTwips) {
  // In any other state nothing is stored and the last position stays.
  if (state != WindowShowState::Normal) return;
  topTwips_ = ToSetting(topTwips);
  leftTwips_ = ToSetting(leftTwips);
  settings_.frmSeiTop = static_cast<std::int16_t>(topTwips_);
  settings_.frmSeiLeft = static_cast<std::int16_t>(leftTwips_);
}

}  // namespace tw
