// The alert window fed by the alert rules over hand-made snapshots.
#include "windows/alerts/alert_list_model.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_notifier.h"

namespace tw {
namespace {

// Only the win odds are set, and the runner count comes from their number, so {2.0, 10.0, 20.0}
// makes three runners.
OddsPicture Picture(const std::string& time, std::vector<std::optional<double>> win) {
  OddsPicture p;
  p.time = time;
  p.runners = static_cast<int>(win.size());
  p.win = std::move(win);
  return p;
}

class AlertListModelTest : public ::testing::Test {
 protected:
  FakeNotifier notifier_;
  std::vector<std::string> opened_;
  // The first callback records each race key that is opened. The second names only key "52B" and
  // returns an empty string for any other key, and the tests show the key is then shown instead.
  AlertListModel model_{notifier_,
                        {[this](const std::string& key) { opened_.push_back(key); },
                         [](const std::string& key) { return key == "52B" ? std::string("東京11R") : std::string(); }}};
  AlertWatch watch_{AlertRules{20, 0, 0}};
};

TEST_F(AlertListModelTest, EachAlertIsListedAndNotifiedOncePerRaceAndSnapshot) {
  const OddsPicture before = Picture("09:30", {2.0, 10.0, 20.0});
  const OddsPicture now = Picture("09:40", {2.1, 7.5, 12.0});
  // Under these rules, runners 2 (10.0 to 7.5) and 3 (20.0 to 12.0) alert, while runner 1, which
  // rose from 2.0 to 2.1, does not.
  model_.Add(watch_.Check("20261213", "52B", before, now));
  // Row 0 is the header, so the data rows are 1 and 2.
  ASSERT_EQ(model_.Grid().DataRowCount(), 2);
  EXPECT_EQ(model_.Grid().Text(1, 0), "東京11R");
  EXPECT_EQ(model_.Grid().Text(1, 1), "09:40");
  EXPECT_EQ(model_.Grid().Text(1, 2), "単勝 2番");
  EXPECT_EQ(model_.Grid().Text(1, 3), "10.0");
  EXPECT_EQ(model_.Grid().Text(1, 4), "7.5");
  EXPECT_EQ(model_.Grid().Text(2, 2), "単勝 3番");
  ASSERT_EQ(notifier_.shown.size(), 1U);  // one notification for the two
  EXPECT_EQ(notifier_.shown[0].title, "Tarnwick オッズ警告");
  EXPECT_EQ(notifier_.shown[0].body, "東京11R 09:40 単勝 2番 10.0 → 7.5\n他 1 件");

  // The same snapshots looked at again (another capture of unchanged files): nothing new.
  model_.Add(watch_.Check("20261213", "52B", before, now));
  // Checking identical snapshots again adds no row and sends no notification.
  EXPECT_EQ(model_.Grid().DataRowCount(), 2);
  EXPECT_EQ(notifier_.shown.size(), 1U);

  // Another race: its own alert, named by its key where no name is known.
  model_.Add(watch_.Check("20261213", "631", Picture("10:00", {5.0}), Picture("10:05", {3.0})));
  ASSERT_EQ(model_.Grid().DataRowCount(), 3);
  EXPECT_EQ(model_.Grid().Text(3, 0), "631");
  ASSERT_EQ(notifier_.shown.size(), 2U);
  EXPECT_EQ(notifier_.shown[1].body, "631 10:05 単勝 1番 5.0 → 3.0");
}

TEST_F(AlertListModelTest, ADoubleClickOrTheOpenCommandOpensTheRaceOfTheRow) {
  model_.Add(watch_.Check("20261213", "52B", Picture("09:30", {10.0}), Picture("09:40", {5.0})));
  model_.Add(watch_.Check("20261213", "631", Picture("09:30", {10.0}), Picture("09:40", {5.0})));
  // A double click on row 2, in any column, opens that row's race, the second race added.
  EXPECT_TRUE(model_.Grid().DoubleClick(2, 2));
  EXPECT_EQ(opened_, (std::vector<std::string>{"631"}));
  // A left press selects row 1, and OpenRace then opens the selected row's race.
  model_.Grid().Press(1, 0, MouseButton::Left);
  ASSERT_TRUE(model_.Enabled(AlertListCommand::OpenRace));
  model_.Run(AlertListCommand::OpenRace);
  EXPECT_EQ(opened_, (std::vector<std::string>{"631", "52B"}));
  EXPECT_FALSE(model_.OpenRaceOfRow(0));  // the header
  // Row 3 lies past the two data rows.
  EXPECT_FALSE(model_.OpenRaceOfRow(3));

  // Clear empties the grid, and both commands are then disabled.
  model_.Run(AlertListCommand::Clear);
  EXPECT_EQ(model_.Grid().DataRowCount(), 0);
  EXPECT_FALSE(model_.Enabled(AlertListCommand::Clear));
  EXPECT_FALSE(model_.Enabled(AlertListCommand::OpenRace));
}

}  // namespace
}  // namespace tw
