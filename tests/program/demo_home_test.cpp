#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "base/settings/settings.h"
#include "program/demo_home.h"
#include "program/instance_lock.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class DemoHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_demo_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "demo");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DemoHomeTest, WritesTheDemoFoldersAndKeepsOtherFields) {
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  Settings existing;
  existing.Money = "300";
  existing.PatType = 2;
  existing.KsInfo = 0;
  existing.frmMainTop = 1200;
  existing.InetId() = "inet";
  existing.PatDir() = "/old/";
  ASSERT_TRUE(WriteSettings(SettingsFilePath(home), existing, "t", "5.0.6").ok);

  { std::ofstream(dir_ / "demo" / "De-57B.jra") << "card"; }
  { std::ofstream(dir_ / "secret.txt") << "outside"; }
  fs::create_symlink(dir_ / "secret.txt", dir_ / "demo" / "Tan-57B.jra");
  fs::create_directories(home / "pat");
  { std::ofstream(home / "pat" / "De-57B.jra") << "an older copy"; }

  DemoHomeResult result = PrepareDemoHome(dir_ / "demo" / ".." / "demo", home);
  ASSERT_TRUE(result.ok) << result.error;
  Settings s;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(home), s));
  // The program works on a copy of the day: the bundled files are never deleted or archived.
  const std::string pat = (home / "pat").string() + "/";
  EXPECT_EQ(s.PatDir(), pat);
  EXPECT_EQ(s.OddsDir(), pat);
  std::ifstream copy(home / "pat" / "De-57B.jra");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "card");
  EXPECT_FALSE(fs::exists(fs::symlink_status(home / "pat" / "Tan-57B.jra")))
      << "a link in the demo folder is not followed";
  EXPECT_EQ(s.SaveDir(), (home / "save").string() + "/");
  EXPECT_EQ(s.PatBet(), (home / "bet").string() + "/");
  EXPECT_EQ(s.Vorn(), (home / "vorn").string() + "/");
  EXPECT_EQ(s.KsInfo, 1);
  EXPECT_EQ(s.PatType, 0);
  EXPECT_EQ(s.Money, "300");
  EXPECT_EQ(s.frmMainTop, 1200);
  EXPECT_EQ(s.InetId(), "inet");
  for (const char* sub : {"save", "bet", "vorn", "Txt"}) EXPECT_TRUE(fs::is_directory(home / sub)) << sub;
}

TEST_F(DemoHomeTest, SettingsFileThatCannotBeReadIsLeftAsItIs) {
  const fs::path home = dir_ / "home";
  fs::create_directories(SettingsFilePath(home) / "inside");
  DemoHomeResult result = PrepareDemoHome(dir_ / "demo", home);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("cannot read the settings file"), std::string::npos) << result.error;
  EXPECT_TRUE(fs::is_directory(SettingsFilePath(home) / "inside"));
}

TEST_F(DemoHomeTest, FolderCodePage932CannotHoldIsRefusedBeforeAnythingIsWritten) {
  const fs::path home = dir_ / "usér";
  DemoHomeResult result = PrepareDemoHome(dir_ / "demo", home);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("code page 932"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(SettingsFilePath(home)));
}

TEST_F(DemoHomeTest, RelativeDemoFolderBecomesAbsoluteAndANewHomeIsMade) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  DemoHomeResult result = PrepareDemoHome("demo", "newhome");
  fs::current_path(old);
  ASSERT_TRUE(result.ok) << result.error;
  Settings s;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(dir_ / "newhome"), s));
  EXPECT_EQ(s.PatDir(), (dir_ / "newhome" / "pat").string() + "/");
  EXPECT_EQ(s.Money, "100");  // a new file holds an empty amount, which reads back as 100
}

TEST_F(DemoHomeTest, MissingDemoFolderIsRefusedAndLeavesNothingBehind) {
  DemoHomeResult result = PrepareDemoHome(dir_ / "nothing", dir_ / "new" / "home");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("does not exist"), std::string::npos) << result.error;
  EXPECT_FALSE(fs::exists(dir_ / "new"));
}

// A folder name that breaks its line would write lines of its own into the settings file (here
// one that makes the program start as PAT95): refused, with nothing made.
TEST_F(DemoHomeTest, AFolderNameWithALineBreakIsRefusedBeforeAnythingIsMade) {
  for (const std::string& name :
       {std::string("x\nPatType=2\nx"), std::string("x\rPatType=2"), std::string("x\0PatType=2", 11)}) {
    SCOPED_TRACE(name.size());
    const fs::path home = dir_ / name;
    DemoHomeResult result = PrepareDemoHome(dir_ / "demo", home);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("line break"), std::string::npos) << result.error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "only demo/";
  }
}

// The last guard: whatever a caller puts into the settings, no value breaks its line on disk.
TEST(SettingsFile, AValueThatBreaksItsLineIsNeverWritten) {
  const fs::path file = fs::temp_directory_path() / ("tw_settings_break_" + std::to_string(::getpid()) + ".ini");
  Settings ok;
  ASSERT_TRUE(WriteSettings(file, ok, "Tarnwick for PAT v50", "1").ok);
  const std::string before = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const std::string& value : {std::string("/a\nPatType=2\n/"), std::string("/a\r/"), std::string("/a\0/", 4)}) {
    Settings forged;
    forged.PatDir() = value;
    const SettingsWriteResult written = WriteSettings(file, forged, "Tarnwick for PAT v50", "1");
    EXPECT_FALSE(written.ok);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_NE(FolderNotStorableMessage(value), "");
  }
  fs::remove(file);
}

TEST_F(DemoHomeTest, RefusedWhileTheProgramRunsThere) {
  const fs::path home = dir_ / "home";
  auto held = InstanceLock::Acquire(home);
  ASSERT_EQ(held.outcome, InstanceLock::Outcome::Acquired);
  DemoHomeResult result = PrepareDemoHome(dir_ / "demo", home);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(fs::exists(SettingsFilePath(home)));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(DemoHomeTest, TheDemosOddsHistoryBecomesTheHomesUnlessItHasOne) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_ / "demo" / "history");
  { std::ofstream(dir_ / "demo" / "history" / "OddsHistory.sqlite") << "demo history"; }
  const fs::path home = dir_ / "home";
  ASSERT_TRUE(PrepareDemoHome(dir_ / "demo", home).ok);
  std::ifstream copied(home / "OddsHistory.sqlite");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "demo history");
  EXPECT_FALSE(fs::exists(home / "pat" / "history")) << "the history is no PAT file";
  { std::ofstream(home / "OddsHistory.sqlite") << "the user's own"; }
  ASSERT_TRUE(PrepareDemoHome(dir_ / "demo", home).ok);
  std::ifstream kept(home / "OddsHistory.sqlite");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own");
}

}  // namespace
}  // namespace tw
