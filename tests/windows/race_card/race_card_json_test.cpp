// The race card of every race of the demo day against the race's JSON form (what
// `tarnwick-cli race --odds-dir data/demo --key K` prints): every cell that shows a reader value
// holds exactly that value.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/race_json.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/race_card/race_card_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Ends in a slash because the race card and the loader take it as a folder prefix that file names
// are appended to, and the directory scan below reads it too.
const std::string kDemo = std::string(TW_DEMO_DIR) + "/";
// The text that a scratched horse's trimmed win odds hold; the grid then shows this text alone in
// the odds and body-weight columns.
const std::string kScratched = "ﾄﾘｹｼ";

// A host that the race card requires but that takes no bets: AddBet reports failure and the race
// list has a single entry.
class NoHost : public RaceCardHost {
 public:
  int RaceEntry() const override { return 0; }
  int RaceEntryCount() const override { return 1; }
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {
    return false;
  }
  void UpdateBetTotals() override {}
};

// Without the blanks (half- and full-width) at both ends.
std::string Trimmed(std::string s) {
  // Gives the byte length of a leading blank: 1 for an ASCII space, 3 for the UTF-8 ideographic
  // space, 0 for none; rfind(x, 0) == 0 is a starts-with test.
  auto blankAtFront = [&] { return s.rfind(" ", 0) == 0 ? 1u : s.rfind("　", 0) == 0 ? 3u : 0u; };
  auto blankAtBack = [&] {
    if (!s.empty() && s.back() == ' ') return 1u;
    return s.size() >= 3 && s.compare(s.size() - 3, 3, "　") == 0 ? 3u : 0u;
  };
  for (unsigned k; (k = blankAtFront()) != 0;) s.erase(0, k);
  for (unsigned k; (k = blankAtBack()) != 0;) s.erase(s.size() - k);
  return s;
}

// Used on column 2, where a digit means a finishing position.
bool HasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

// The live keys of the demo day: one per race card file.
std::vector<std::string> DemoKeys() {
  std::vector<std::string> keys;
  for (const auto& e : fs::directory_iterator(kDemo)) {
    const std::string name = e.path().filename().string();
    // Keeps only names of exactly ten characters shaped "De-XXX.jra" and takes the three key
    // characters, so "De-571.jra" gives "571" while "Ks-59471.jra" and the other pool files are
    // skipped.
    if (name.size() == 10 && name.rfind("De-", 0) == 0 && name.substr(6) == ".jra") keys.push_back(name.substr(3, 3));
  }
  // Sorted because directory order is unspecified, which keeps the traces in a stable order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(RaceCardJson, EveryDemoRaceShowsItsJsonValues) {
  const std::vector<std::string> keys = DemoKeys();
  ASSERT_EQ(keys.size(), 24u);
  int withResults = 0, scratched = 0, withWeights = 0;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    RaceState race;
    LoadRace(race, key, false, RaceFolders{kDemo, kDemo, 0});
    const json j = cli::RaceJson(race);
    ASSERT_TRUE(j["flags"]["winPlaceBracketOddsLoaded"].get<bool>());

    Settings settings;
    FakeDialogs dialogs;
    NoHost host;
    // Fresh settings, dialogs and host for each race, so a message from one race cannot satisfy or
    // fail the check for the next.
    RaceCardModel den(settings, kDemo, dialogs, host);
    den.OpenRace(race, 0);
    EXPECT_TRUE(dialogs.messages.empty());

    const int n = j["runnerCount"].get<int>();
    const GridModel& grid = den.Grid();
    // One header row plus one row per runner; with no sort applied, grid row h is horse h.
    ASSERT_EQ(grid.RowCount(), n + 1);
    const json& wak = j["winPlaceBracketOdds"];
    const json& den_ = j["raceCard"];
    const json& tkg = j["horseWeights"];
    EXPECT_EQ(den.Caption(), wak["dateLine"].get<std::string>());
    ASSERT_EQ(den.Panels().size(), 6u);
    EXPECT_EQ(den.Panels()[1].text, "発走 " + den_["postTime"].get<std::string>());
    EXPECT_EQ(den.Panels()[2].text, "取得 " + wak["oddsTime"].get<std::string>());
    EXPECT_EQ(den.Panels()[3].text, wak["conditions"].get<std::string>());
    EXPECT_EQ(den.Panels()[4].text, wak["raceName"].get<std::string>());

    for (int h = 1; h <= n; ++h) {
      SCOPED_TRACE("horse " + std::to_string(h));
      const std::size_t i = static_cast<std::size_t>(h - 1);
      EXPECT_EQ(grid.Text(h, 1), std::to_string(h));
      if (j["flags"]["raceCardLoaded"].get<bool>()) {
        EXPECT_EQ(grid.Text(h, 4), den_["horseName"][i].get<std::string>());
        EXPECT_EQ(grid.Text(h, 5), den_["jockey"][i].get<std::string>());
        EXPECT_EQ(grid.Text(h, 6), den_["weightCarried"][i].get<std::string>());
        EXPECT_FALSE(grid.Text(h, 4).empty());
      }
      // A horse counts as scratched when its trimmed win odds equal the marker; its odds and
      // weight cells then hold only the marker and gap column 14 stays empty.
      const bool out = Trimmed(wak["winOdds"][i].get<std::string>()) == kScratched;
      scratched += out ? 1 : 0;
      EXPECT_EQ(grid.Text(h, 9), out ? kScratched : wak["winOdds"][i].get<std::string>());
      EXPECT_EQ(grid.Text(h, 10), out ? kScratched : wak["placeOddsLow"][i].get<std::string>());
      EXPECT_EQ(grid.Text(h, 11), out ? kScratched : wak["placeOddsHigh"][i].get<std::string>());
      EXPECT_EQ(grid.Text(h, 12), std::to_string(wak["popularity"][i].get<int>()));
      if (out) EXPECT_EQ(grid.Text(h, 14), "");
      if (j["flags"]["horseWeightsLoaded"].get<bool>()) {
        ++withWeights;
        const std::string sign = tkg["weightChangeSign"][i].get<std::string>();
        EXPECT_EQ(grid.Text(h, 7), out ? kScratched : tkg["bodyWeight"][i].get<std::string>());
        // For example, a change of 4 with sign "+" must show "+4", while the sign "初" is shown
        // without a number.
        EXPECT_EQ(grid.Text(h, 8), out            ? kScratched
                                   : sign == "初" ? sign
                                                  : sign + tkg["weightChange"][i].get<std::string>());
      } else {
        EXPECT_EQ(grid.Text(h, 7), "");
        EXPECT_EQ(grid.Text(h, 8), "");
      }
    }

    // Finishing positions: column 2 is the mark followed by the position, for the first five.
    std::vector<std::string> position(static_cast<std::size_t>(n + 1));
    // Indexed by horse number, so slot 0 stays empty; only horses in the first five result entries
    // get a position.
    if (j["flags"]["resultsLoaded"].get<bool>()) {
      ++withResults;
      const json& sei = j["results"];
      for (std::size_t k = 0; k < 5 && k < sei["horseNumber"].size(); ++k) {
        const std::string horse = Trimmed(sei["horseNumber"][k].get<std::string>());
        // A blank horse number ends the result list early.
        if (horse.empty()) break;
        const int m = std::stoi(horse);
        ASSERT_GE(m, 1);
        ASSERT_LE(m, n);
        position[static_cast<std::size_t>(m)] = Trimmed(sei["finishingPosition"][k].get<std::string>());
      }
    }
    int placed = 0;
    for (int h = 1; h <= n; ++h) {
      SCOPED_TRACE("column 2 of horse " + std::to_string(h));
      const std::string text = grid.Text(h, 2);
      const std::string& pos = position[static_cast<std::size_t>(h)];
      // An unplaced horse may still show a mark, but never a digit; a placed one must end with its
      // position and have no digit before it.
      if (pos.empty()) {
        EXPECT_FALSE(HasDigit(text)) << text;
      } else {
        ++placed;
        ASSERT_GE(text.size(), pos.size());
        EXPECT_EQ(text.substr(text.size() - pos.size()), pos);
        EXPECT_FALSE(HasDigit(text.substr(0, text.size() - pos.size()))) << text;
      }
    }
    // At least three horses carry a position whenever results were loaded.
    if (j["flags"]["resultsLoaded"].get<bool>()) EXPECT_GE(placed, 3);
  }
  // The demo day has results, weights and scratched horses, so every branch above ran.
  EXPECT_GE(withResults, 20);
  EXPECT_GT(withWeights, 0);
  EXPECT_GT(scratched, 0);
}

}  // namespace
}  // namespace tw
