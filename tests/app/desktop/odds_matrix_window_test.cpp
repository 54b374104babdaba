// The odds matrix windows on the screen: opened from the race card's odds tool bar on the demo
// day, drawn from their model (option strip, commands, axis list, grid, panels), 買目追加 into the
// main window's bet list, and closed when another race is loaded; on the offscreen platform.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "analysis/value/fair_odds.h"
#include "analysis/value/value_tint.h"
#include "app/desktop/demo_day_session.h"
#include "app/desktop/kit/grid_view.h"
#include "app/desktop/odds_matrix_window.h"
#include "base/text/numbers.h"
#include "run_program.h"
#include "windows/print/print_title.h"

namespace tw {
namespace {

class OddsMatrixWindowTest : public DemoDaySession {
 protected:
  void SetUp() override {
    StartOnDemoDay("tw_odds_matrix_window");
    ChooseMeeting(1);
  }

  OddsMatrixWindow* OpenFromCard(RaceCardWindow* card, int which) {
    static const char* const kButtons[] = {"ShowBracketQuinellaOddsButton", "ShowQuinellaOddsButton",
                                           "ShowWideOddsButton", "ShowExactaOddsButton", "ShowTrioOddsButton"};
    auto* button = card->findChild<QToolButton*>(kButtons[which - 1]);
    if (button == nullptr || !button->isEnabled()) return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return session_.OddsWindow(static_cast<OddsMatrixKind>(which));
  }

  // Clicks the data cell under the column headed `column` in the row headed `row`.
  static void ClickCell(OddsMatrixWindow& window, int column, int row) {
    GridView* view = window.Grid();
    const GridModel& g = view->Grid();
    int r = 0, c = 0;
    for (int i = 1; i < g.ColumnCount(); ++i)
      if (IntegerValue(g.Text(0, i)) == column) c = i;
    for (int j = 1; j < g.RowCount(); ++j)
      if (IntegerValue(g.Text(j, 0)) == row) r = j;
    ASSERT_TRUE(r > 0 && c > 0);
    view->horizontalScrollBar()->setValue(0);
    QRect rect = view->CellRect(r, c);
    // Scroll the cell into view when the matrix is wider than the window.
    if (rect.right() > view->viewport()->width()) {
      view->horizontalScrollBar()->setValue(rect.left() - view->CellRect(r, 0).width());
      rect = view->CellRect(r, c);
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(g.IsSelected(r, c)) << column << "/" << row;
  }
};

TEST_F(OddsMatrixWindowTest, EachToolBarButtonOpensItsWindowOnceAndAnotherRaceClosesThem) {
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  const int n = session_.MainModel()->Race().RunnerCount;
  ASSERT_GE(n, 8);
  struct Case {
    int which;
    const char* name;
    const char* title;
    int options;
    const char* firstCommand;
  };
  for (const Case& c : {Case{1, "frmWak", "枠連", 2, "印刷"}, Case{2, "frmUma", "馬連", 5, "印刷"},
                        Case{3, "frmWide", "ワイド", 5, "買目追加"}, Case{4, "frmTan", "馬単", 5, "印刷"},
                        Case{5, "frmFuk3", "３連複", 5, "印刷"}}) {
    OddsMatrixWindow* window = OpenFromCard(card, c.which);
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->objectName(), c.name);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
    const int size = c.which == 1 ? 8 : n;
    EXPECT_EQ(window->Grid()->Grid().RowCount(), size + 1) << c.name;
    EXPECT_EQ(window->Grid()->Grid().ColumnCount(), size + 1) << c.name;
    EXPECT_FALSE(window->Grid()->Grid().Text(2, 3).empty()) << c.name;
    for (int i = 0; i < c.options; ++i) ASSERT_NE(window->Option(i), nullptr);
    EXPECT_EQ(window->Option(c.options), nullptr);
    EXPECT_TRUE(window->Option(window->Model().Mode())->isChecked());
    QAbstractButton* first = window->Command(window->Model().Commands().front().command);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QString::fromUtf8(c.firstCommand));
    // The program wires printing and the fair odds: both buttons are on.
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(window->Command(OddsMatrixCommand::ValueTint)->isEnabled());
    EXPECT_EQ(window->AxisList() != nullptr, c.which == 5);
    // Every button of the strip lies inside the window.
    QWidget* strip = window->findChild<QWidget*>("commandStrip");
    ASSERT_NE(strip, nullptr);
    for (QAbstractButton* button : strip->findChildren<QAbstractButton*>())
      EXPECT_LE(button->mapTo(window, QPoint(button->width(), 0)).x(), window->width())
          << c.name << " " << button->text().toStdString();
    EXPECT_EQ(window->Panels()[0]->text(), QString::fromUtf8("東京"));
    EXPECT_TRUE(window->Panels()[1]->text().endsWith("R"));
    // A second press only brings the same window up.
    window->Grid()->Grid().Press(2, 3, MouseButton::Left);
    EXPECT_EQ(OpenFromCard(card, c.which), window);
    EXPECT_TRUE(window->Grid()->Grid().IsSelected(2, 3));
  }
  QComboBox* axis = session_.OddsWindow(OddsMatrixKind::Trio)->AxisList();
  EXPECT_EQ(axis->count(), n + 1);
  EXPECT_EQ(axis->itemText(0), QString::fromUtf8("軸馬"));
  EXPECT_EQ(axis->currentIndex(), 1);

  // Closing one stores its place; the next press makes it anew.
  OddsMatrixWindow* uma = session_.OddsWindow(OddsMatrixKind::Quinella);
  uma->close();
  EXPECT_EQ(session_.OddsWindow(OddsMatrixKind::Quinella), nullptr);
  OddsMatrixWindow* again = OpenFromCard(card, 2);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Grid()->Grid().SelectedCells().empty());

  ChooseRace(10);
  for (int which = 1; which <= 5; ++which)
    EXPECT_EQ(session_.OddsWindow(static_cast<OddsMatrixKind>(which)), nullptr) << which;
}

TEST_F(OddsMatrixWindowTest, OptionsAndAxisListDriveTheModel) {
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  OddsMatrixWindow* fuk3 = OpenFromCard(card, 5);
  ASSERT_NE(fuk3, nullptr);
  QTest::mouseClick(fuk3->Option(2), Qt::LeftButton);
  EXPECT_EQ(fuk3->Model().Mode(), 2);
  EXPECT_EQ(state_.settings.UmaOdds, 2);
  EXPECT_TRUE(fuk3->Option(2)->isChecked());
  EXPECT_FALSE(fuk3->Option(0)->isChecked());
  emit fuk3->AxisList()->activated(6);
  EXPECT_EQ(fuk3->Model().Axis(), 6);
  // Trio popularity with axis 6: the axis horse heads the first column, which is empty.
  EXPECT_EQ(fuk3->Grid()->Grid().Text(0, 1), "6");
  EXPECT_EQ(fuk3->Grid()->Grid().Text(3, 1), "");
  emit fuk3->AxisList()->activated(0);
  EXPECT_EQ(fuk3->Model().Axis(), 6);
  EXPECT_EQ(fuk3->AxisList()->currentIndex(), 0);
  // The shared arrangement: the quinella window opens in the trio window's mode.
  OddsMatrixWindow* uma = OpenFromCard(card, 2);
  ASSERT_NE(uma, nullptr);
  EXPECT_TRUE(uma->Option(2)->isChecked());
}

TEST_F(OddsMatrixWindowTest, AddedBetsReachTheBetListAsMeant) {
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  state_.settings.UmaOdds = 0;
  state_.settings.WakOdds = 0;
  struct Case {
    int which;
    int axis;  // frmFuk3
    int column, row;
    const char* type;
    const char* first;
    const char* second;
    const char* third;
  };
  for (const Case& c : {Case{1, 0, 5, 2, "枠連", "2", "5", ""}, Case{2, 0, 7, 3, "馬連", "3", "7", ""},
                        Case{3, 0, 8, 1, "ﾜｲﾄﾞ", "1", "8", ""}, Case{4, 0, 7, 3, "馬単", "7", "3", ""},
                        Case{5, 5, 12, 3, "３連複", "03", "05", "12"}}) {
    OddsMatrixWindow* window = OpenFromCard(card, c.which);
    ASSERT_NE(window, nullptr);
    if (c.axis != 0) emit window->AxisList()->activated(c.axis);
    ClickCell(*window, c.column, c.row);
    const GridModel& g = window->Grid()->Grid();
    const std::vector<CellPos> selected = g.SelectedCells();
    ASSERT_EQ(selected.size(), 1u);
    std::string odds = g.Text(selected[0].row, selected[0].col);
    if (c.which == 3) odds = odds.substr(0, 6);
    const std::size_t before = session_.MainModel()->Bets().List().Size();
    QTest::mouseClick(window->Command(OddsMatrixCommand::AddBets), Qt::LeftButton);
    const BetList& list = session_.MainModel()->Bets().List();
    ASSERT_EQ(list.Size(), before + 1) << c.type;
    const BetRow& bet = list.At(before);
    EXPECT_EQ(bet.betType, c.type);
    EXPECT_EQ(bet.race, "11");
    EXPECT_EQ(bet.first, c.first) << c.type;
    EXPECT_EQ(bet.second, c.second) << c.type;
    EXPECT_EQ(bet.third, c.third) << c.type;
    EXPECT_EQ(bet.odds, odds) << c.type;
    EXPECT_TRUE(g.SelectedCells().empty());
  }
}

// 期待値 on the screen: every cell with a combination takes the tint of its value under the fair
// odds of the loaded race, its tool tip gives the figures, and the sixth panel names overlays.
TEST_F(OddsMatrixWindowTest, ValueTintShowsTheFairOddsOfTheLoadedRace) {
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  const RaceValue fair = RaceValue::FromRace(session_.MainModel()->Race());
  struct Case {
    int which;
    ValuePool pool;
  };
  for (const Case& c : {Case{1, ValuePool::WakRen}, Case{2, ValuePool::UmaRen}, Case{3, ValuePool::Wide},
                        Case{4, ValuePool::UmaTan}, Case{5, ValuePool::UmaFuk3}}) {
    OddsMatrixWindow* window = OpenFromCard(card, c.which);
    ASSERT_NE(window, nullptr) << c.which;
    QTest::mouseClick(window->Command(OddsMatrixCommand::ValueTint), Qt::LeftButton);
    ASSERT_TRUE(window->Model().ValueTint()) << c.which;
    const GridModel& g = window->Grid()->Grid();
    const int axis = window->Model().Axis();
    int tinted = 0, checked = 0;
    for (int r = 1; r < g.RowCount(); ++r)
      for (int col = 1; col < g.ColumnCount(); ++col) {
        const int a = IntegerValue(g.Text(0, col));
        const int b = IntegerValue(g.Text(r, 0));
        const ValueEntry* entry = c.which == 5
                                      ? (a != axis && b != axis && a != b ? fair.Find(c.pool, axis, a, b) : nullptr)
                                      : (c.which == 1 || a != b ? fair.Find(c.pool, a, b) : nullptr);
        if (entry == nullptr) continue;
        ++checked;
        std::uint32_t expected = ValueTint(entry->value);
        if (expected == 0x00FFFF) expected = 0x00FEFF;  // never mistaken for a selected cell
        EXPECT_EQ(g.Cell(r, col).back, expected) << c.which << " " << a << "/" << b;
        if (entry->value) {
          ++tinted;
          EXPECT_FALSE(g.Cell(r, col).toolTip.empty()) << c.which << " " << a << "/" << b;
        }
      }
    EXPECT_GT(checked, 0) << c.which;
    EXPECT_GT(tinted, 0) << c.which;
    ASSERT_EQ(window->Panels().size(), window->Model().Panels().size());
    EXPECT_TRUE(window->Panels().back()->text().startsWith(QString::fromUtf8("妙味"))) << c.which;
    // After the overlays, what "fair" is measured against: the settings' model and the pool's payout rate.
    EXPECT_TRUE(window->Panels().back()->text().contains(QString::fromUtf8("(Harville  払戻率 "))) << c.which;
  }
}

// 印刷 of a matrix: a page naming the race with the matrix's numbers on it (pdftotext), for the
// four windows that print.
TEST_F(OddsMatrixWindowTest, PrintPutsTheRaceAndTheMatrixOnAPage) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
  RaceCardWindow* card = ChooseRace(11);
  ASSERT_NE(card, nullptr);
  const std::string title = PrintTitle(session_.MainModel()->Race());
  ASSERT_FALSE(title.empty());
  for (int which : {1, 2, 4, 5}) {
    OddsMatrixWindow* window = OpenFromCard(card, which);
    ASSERT_NE(window, nullptr) << which;
    const std::filesystem::path pdf = home_ / ("matrix_" + std::to_string(which) + ".pdf");
    window->SetPrinterChoice(PdfFileChoice(pdf.string()));
    QTest::mouseClick(window->Command(OddsMatrixCommand::Print), Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << which;
    const std::filesystem::path text = home_ / ("matrix_" + std::to_string(which) + ".txt");
    ASSERT_EQ(testing::RunProgram({pdftotext.toStdString(), pdf.string(), text.string()}, home_ / "pdftotext.log"), 0);
    std::ifstream in(text);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find(title), std::string::npos) << which;
    // A cell's odds as printed (the cell text is padded to its width).
    std::string odds = window->Grid()->Grid().Text(2, 3);
    odds.erase(0, odds.find_first_not_of(' '));
    ASSERT_FALSE(odds.empty()) << which;
    EXPECT_NE(page.find(odds), std::string::npos) << which << ": " << odds;
    EXPECT_TRUE(platform_.dialogs.messages.empty()) << which;
  }
}

}  // namespace
}  // namespace tw
