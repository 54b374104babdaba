// The printer-free parts of printing a grid: where the picture goes and the title line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fixture/writer.h"
#include "patdata/readers/pwak.h"
#include "windows/print/fit_picture.h"
#include "windows/print/print_title.h"

namespace tw {
namespace {

struct FitCase {
  const char* what;
  PrintSize picture;
  PrintSize printable;
  PrintRect expected;
};

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, KeepsProportionsFromTheOrigin) {
  const FitCase& c = GetParam();
  const PrintRect r = FitPicture(c.picture, c.printable);
  EXPECT_DOUBLE_EQ(r.x, 0) << c.what;
  EXPECT_DOUBLE_EQ(r.y, 0) << c.what;
  EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.what;
  EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.what;
  EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height)) << c.what;
  // Never beyond the printable area.
  EXPECT_LE(r.width, std::max(0.0, c.printable.width) + 1e-9) << c.what;
  EXPECT_LE(r.height, std::max(0.0, c.printable.height) + 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitPictureTest,
                         ::testing::Values(
                             // Wider than the page: the whole width, the height by the picture's ratio.
                             FitCase{"wider, grown", {400, 100}, {2000, 3000}, {0, 0, 2000, 500}},
                             FitCase{"wider, shrunk", {8000, 1000}, {2000, 3000}, {0, 0, 2000, 250}},
                             FitCase{"wider than a landscape page", {300, 100}, {2970, 2100}, {0, 0, 2970, 990}},
                             // Narrower: the whole height, the width by the ratio.
                             FitCase{"narrower, grown", {100, 400}, {2000, 3000}, {0, 0, 750, 3000}},
                             FitCase{"narrower, shrunk", {1000, 9000}, {2000, 3000}, {0, 0, 1000.0 / 3.0, 3000}},
                             FitCase{"square on landscape", {50, 50}, {2970, 2100}, {0, 0, 2100, 2100}},
                             // The same ratio fills the page exactly.
                             FitCase{"exact ratio", {200, 300}, {2000, 3000}, {0, 0, 2000, 3000}},
                             FitCase{"exact size", {2000, 3000}, {2000, 3000}, {0, 0, 2000, 3000}},
                             // Nothing to draw or nowhere to draw it: an empty rectangle, no division by zero.
                             FitCase{"picture without height", {400, 0}, {2000, 3000}, {0, 0, 0, 0}},
                             FitCase{"picture without width", {0, 400}, {2000, 3000}, {0, 0, 0, 0}},
                             FitCase{"empty picture", {0, 0}, {2000, 3000}, {0, 0, 0, 0}},
                             FitCase{"page without height", {400, 100}, {2000, 0}, {0, 0, 0, 0}},
                             FitCase{"page without width", {400, 100}, {0, 3000}, {0, 0, 0, 0}},
                             FitCase{"negative page", {400, 100}, {-2000, 3000}, {0, 0, 0, 0}}));

pWak WinOdds(const nlohmann::json& fields) {
  pWak wak;
  wak.SetRecord(fixture::WriteRecord(fixture::LayoutOf(nlohmann::json{{"kind", "Zo"}}), fields));
  return wak;
}

TEST(PrintTitle, NamesVenueRaceNumberAndCaption) {
  struct Case {
    nlohmann::json fields;
    std::string expected;
  } cases[] = {
      {{{"Baba", "東京"}, {"Race", "11"}, {"Racemei", "ジャパンカップ"}, {"Joken", "３歳以上オープン"}},
       "東京 11R ジャパンカップ"},
      // A single-digit race number stands without its padding.
      {{{"Baba", "中山"}, {"Race", "1"}, {"Racemei", "ﾒｲｸﾃﾞﾋﾞｭｰ"}, {"Joken", "２歳新馬"}}, "中山 1R ﾒｲｸﾃﾞﾋﾞｭｰ"},
      // A race without a name goes by its conditions.
      {{{"Baba", "京都"}, {"Race", "5"}, {"Joken", "３歳未勝利"}}, "京都 5R ３歳未勝利"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintTitle(WinOdds(c.fields)), c.expected);
}

TEST(PrintTitle, NoTitleWithoutWinOdds) {
  RaceState race;
  EXPECT_EQ(PrintTitle(race), "");
  race.CurWak = std::make_unique<pWak>(WinOdds({{"Baba", "東京"}, {"Race", "11"}, {"Racemei", "ジャパンカップ"}}));
  EXPECT_EQ(PrintTitle(race), "");
  race.WakLoaded = true;
  EXPECT_EQ(PrintTitle(race), "東京 11R ジャパンカップ");
}

}  // namespace
}  // namespace tw
