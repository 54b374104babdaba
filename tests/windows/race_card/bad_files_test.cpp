// The race card over damaged or mismatched files: it shows what it can of the chosen race and
// never a mix of two races.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "patdata/readers/race.h"
#include "platform/fake/fake_dialogs.h"
#include "windows/race_card/race_card_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
const fs::path kDemo = TW_DEMO_DIR;

class NoHost : public RaceCardHost {
 public:
  int RaceEntry() const override { return 10; }
  int RaceEntryCount() const override { return 13; }
  void ChooseRaceEntry(int) override {}
  bool AddBet(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {
    return true;
  }
  void UpdateBetTotals() override {}
};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// What the card can show of the horse names: all of them, none, or those the file still holds.
enum class Names { All, None, WhatIsLeft };

struct Damage {
  const char* name;
  std::function<void(const fs::path& day)> apply;
  Names names;
  int positions;  // finishing positions shown: 5, 0, or -1 for those the file still holds
};

// Column numbers of the card: horse name and the main model's mark (positions are added there).
constexpr int kName = 4;
constexpr int kHonMark = 2;

TEST(RaceCardBadFiles, ShowsWhatItCanOfTheChosenRaceAndNeverAnother) {
  const fs::path day = fs::temp_directory_path() / ("tw_bad_files_" + std::to_string(::getpid()));
  const Damage cases[] = {
      {"intact", [](const fs::path&) {}, Names::All, 5},
      {"card missing", [](const fs::path& d) { fs::remove(d / "De-57A.jra"); }, Names::None, 5},
      {"card cut short", [](const fs::path& d) { Write(d / "De-57A.jra", Bytes(d / "De-57A.jra").substr(0, 700)); },
       Names::WhatIsLeft, 5},
      {"card of another race under this race's name",
       [](const fs::path& d) {
         fs::copy_file(d / "De-571.jra", d / "De-57A.jra", fs::copy_options::overwrite_existing);
       },
       Names::None, 5},
      {"card full of zero bytes",
       [](const fs::path& d) { Write(d / "De-57A.jra", std::string(Bytes(d / "De-57A.jra").size(), '\0')); },
       Names::None, 5},
      {"results of another race under this race's name",
       [](const fs::path& d) {
         fs::copy_file(d / "Ks-59471.jra", d / "Ks-5947A.jra", fs::copy_options::overwrite_existing);
       },
       Names::All, 0},
      {"results cut short",
       [](const fs::path& d) { Write(d / "Ks-5947A.jra", Bytes(d / "Ks-5947A.jra").substr(0, 100)); }, Names::All, -1},
  };
  RaceState intact;
  LoadRace(intact, "57A", false, RaceFolders{kDemo.string() + "/", "", 0});
  ASSERT_TRUE(intact.DenLoaded && intact.SeiLoaded);
  RaceState other;
  LoadRace(other, "571", false, RaceFolders{kDemo.string() + "/", "", 0});
  Settings intactSettings;
  FakeDialogs intactDialogs;
  NoHost intactHost;
  RaceCardModel intactCard(intactSettings, kDemo.string() + "/", intactDialogs, intactHost);
  intactCard.OpenRace(intact, 0);

  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(day);
    fs::create_directories(day);
    for (const auto& entry : fs::directory_iterator(kDemo)) fs::copy_file(entry.path(), day / entry.path().filename());
    c.apply(day);

    Settings settings;
    FakeDialogs dialogs;
    NoHost host;
    RaceCardModel den(settings, day.string() + "/", dialogs, host);
    // The card showed another race first: nothing of it may stay.
    den.OpenRace(other, 0);
    RaceState race;
    LoadRace(race, "57A", false, RaceFolders{day.string() + "/", "", 0});
    den.OpenRace(race, 0);

    const GridModel& grid = den.Grid();
    ASSERT_EQ(grid.DataRowCount(), 18);
    for (int h = 1; h <= 18; ++h) {
      EXPECT_EQ(grid.Text(h, 1), std::to_string(h));
      EXPECT_EQ(grid.Text(h, 9), intact.CurWak->Tan(h)) << "win odds of horse " << h;
      const std::string& name = grid.Text(h, kName);
      EXPECT_NE(name, other.CurDen->Bamei(h)) << "horse " << h << " shows the other race's name";
      switch (c.names) {
        case Names::All:
          EXPECT_EQ(name, intact.CurDen->Bamei(h));
          break;
        case Names::None:
          EXPECT_NE(name, intact.CurDen->Bamei(h)) << "horse " << h;
          break;
        case Names::WhatIsLeft:
          EXPECT_TRUE(name.empty() || name == intact.CurDen->Bamei(h)) << name;
          break;
      }
    }
    // Race 10's positions ("1" .. "5" after the marks) only when the results are this race's, and
    // then each as the whole file gives it.
    int positions = 0;
    for (int h = 1; h <= 18; ++h) {
      const std::string& text = grid.Text(h, kHonMark);
      if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.back()))) continue;
      ++positions;
      EXPECT_EQ(text, intactCard.Grid().Text(h, kHonMark)) << "horse " << h;
    }
    if (c.positions >= 0)
      EXPECT_EQ(positions, c.positions);
    else
      EXPECT_LE(positions, 5);
    EXPECT_EQ(den.Enabled(RaceCardCommand::ShowResults), false) << "no results window is wired in this test";
  }
  fs::remove_all(day);
}

}  // namespace
}  // namespace tw
