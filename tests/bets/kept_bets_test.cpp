// The unsaved bet list kept in the program folder, at file level.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bets/bet_json.h"
#include "bets/kept_bets.h"
#include "platform/fake/fake_dialogs.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

// Gives each test a fresh folder used as the program folder. It also sets up a two-row list whose
// second caption holds quotes and a backslash, so the JSON round trip has escaping to do.
class KeptBetsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tw_kept_bets_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    BetRow first{"東京", "11", "馬連", "3", "11", "", "12.3", "1000", "東京 05年 12月 04日 5回 2日"};
    first.checked = true;
    BetRow second{"中山", "2", "３連複", "01", "05", "12", "ﾄﾘｹｼ", "200", "中山 \"引用\" \\ 2日"};
    second.selected = true;
    list.Append(first);
    list.Append(second);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the sorted file names in the folder, used to check that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
  BetList list;
  FakeDialogs dialogs;
};

TEST_F(KeptBetsTest, NothingIsWrittenBeforeStartOrWithoutAProgramFolder) {
  KeptBets kept(dir);
  // Keep before Start writes nothing and still returns an empty string.
  EXPECT_EQ(kept.Keep(list), "");
  EXPECT_TRUE(fs::is_empty(dir));

  const fs::path cwd = fs::current_path();
  // An empty folder path must not fall back to the current directory. Running from dir makes any
  // such file show up there.
  fs::current_path(dir);
  KeptBets nowhere{fs::path()};
  BetList restored;
  EXPECT_FALSE(nowhere.Start(restored, dialogs));
  EXPECT_EQ(nowhere.Keep(list), "");
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KeptBetsTest, FollowsTheListWholeAndGoesWithAnEmptyListOrANormalEnd) {
  KeptBets kept(dir);
  BetList none;
  // With nothing kept, Start returns false and asks no question.
  EXPECT_FALSE(kept.Start(none, dialogs));  // nothing kept: nothing asked
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(kept.Keep(list), "");
  EXPECT_EQ(Names(), std::vector<std::string>{kKeptBetsFileName});  // no temporary file left
  EXPECT_EQ(ReadBetListJsonFile(kept.File().string()).Rows(), list.Rows());
  // The kept file is readable and writable by its owner only.
  EXPECT_EQ(fs::status(kept.File()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  BetList changed = list;
  changed.At(0).amount = "3000";
  changed.At(1).checked = true;
  EXPECT_EQ(kept.Keep(changed), "");
  EXPECT_EQ(ReadBetListJsonFile(kept.File().string()).Rows(), changed.Rows());

  // Keeping an empty list removes the file. End removes it too and turns later Keeps into no-ops.
  EXPECT_EQ(kept.Keep(BetList{}), "");
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(kept.Keep(list), "");
  kept.End();
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(kept.Keep(list), "");  // after the end nothing is kept any more
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(KeptBetsTest, TheNextStartOffersTheListOnce) {
  struct Case {
    MessageResult answer;
    std::size_t restored;
  };
  for (const Case c : {Case{MessageResult::Yes, 2}, Case{MessageResult::No, 0}}) {
    SCOPED_TRACE(c.restored);
    {
      // Going out of scope without End leaves the file in place, as an abrupt exit would.
      KeptBets crashed(dir);  // a run that never reaches its end
      BetList none;
      crashed.Start(none, dialogs);
      crashed.Keep(list);
    }
    FakeDialogs asked;
    asked.messageAnswers = {c.answer};
    KeptBets next(dir);
    BetList restored;
    EXPECT_EQ(next.Start(restored, asked), c.restored > 0);
    ASSERT_EQ(asked.messages.size(), 1u);
    // The question names the count of kept rows, 2.
    EXPECT_EQ(asked.messages[0].text, KeptBetsQuestion(2));
    EXPECT_EQ(asked.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(restored.Size(), c.restored);
    if (c.restored > 0) EXPECT_EQ(restored.Rows(), list.Rows());
    // Yes: the restored list is the unsaved list now, still kept; No: gone for good.
    EXPECT_EQ(fs::exists(next.File()), c.restored > 0);

    FakeDialogs later;
    KeptBets third(dir);
    BetList again;
    third.Start(again, later);
    // Yes kept the file, so a third start asks again. No removed it, so nothing is asked.
    EXPECT_EQ(later.messages.size(), c.restored > 0 ? 1u : 0u);
    third.End();
  }
}

TEST_F(KeptBetsTest, AnUnreadableListIsReportedAndAWriteCutShortLeavesNothing) {
  // Sets up a truncated kept file, a leftover temporary file and an unrelated file. Start reports
  // the first with a warning and removes both kept files, leaving only the unrelated one.
  std::ofstream(dir / kKeptBetsFileName) << R"({"bets": [{"venue": "東)";
  std::ofstream(dir / ".tarnwick-kept-Ab12Cd") << R"({"bets": [)";
  std::ofstream(dir / "Tarnwick.ini") << "kept";
  KeptBets kept(dir);
  BetList restored;
  EXPECT_FALSE(kept.Start(restored, dialogs));
  EXPECT_TRUE(restored.Empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.rfind(kKeptBetsUnreadableMessage, 0), 0u) << dialogs.messages[0].text;
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(Names(), std::vector<std::string>{"Tarnwick.ini"});
}

}  // namespace
}  // namespace tw
