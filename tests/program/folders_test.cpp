#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "program/folders.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(EnsureTrailingSeparator, Cases) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"C:\\X/", "C:\\X/"},
                                                                  {"C:\\X  ", "C:\\X/"},
                                                                  {"C:\\X\\", "C:\\X\\"},
                                                                  {"/home/u", "/home/u/"},
                                                                  {"/home/u/", "/home/u/"},
                                                                  {"/a/b \t", "/a/b/"},
                                                                  {"", "/"},
                                                                  {"Txt", "Txt/"}};
  for (const auto& [in, out] : cases) {
    std::string path = in;
    EnsureTrailingSeparator(path);
    EXPECT_EQ(path, out) << "'" << in << "'";
  }
}

TEST(PathRoot, Cases) {
  struct Case {
    std::string path;
    bool ok;
    std::string root;
  };
  const std::vector<Case> cases = {
      {"\\\\srv\\share\\x", true, "\\\\srv\\share\\"},
      {"\\\\srv\\share", true, "\\\\srv\\share\\"},
      {"\\\\SRV\\Share\\Deep\\er", true, "\\\\srv\\share\\"},
      {"\\\\srv\\\\x", false, ""},
      {"ab\\c", false, ""},
      {"E", true, "e:\\"},
      {"D:\\x", true, "d:\\"},
      {"D:x", true, "d:\\"},
      {"C:", true, "c:\\"},
      {"\\x", false, ""},
      {"\\\\\\x", false, ""},  // an empty server name
      {"\\\\a\\x", true, "\\\\a\\x\\"},
      {"\\\\srv\\", false, ""},  // nothing after the server
      {"\\\\srv", false, ""},
      {"a\\b", false, ""},
      {"abc\\d", false, ""},
      {"abcd", false, ""},
      {"/home/u/x", true, "/"},
      {"/", true, "/"},
      {"Txt/Sub", false, ""},
  };
  for (const auto& c : cases) {
    std::string root = "unchanged";
    EXPECT_EQ(PathRoot(c.path, root), c.ok) << c.path;
    if (c.ok) EXPECT_EQ(root, c.root) << c.path;
  }
}

class FolderFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_folders_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FolderFsTest, FolderExists) {
  std::ofstream(dir_ / "file.txt") << "x";
  EXPECT_TRUE(FolderExists(dir_.string()));
  EXPECT_TRUE(FolderExists(dir_.string() + "/"));
  EXPECT_FALSE(FolderExists((dir_ / "file.txt").string()));
  EXPECT_FALSE(FolderExists((dir_ / "missing").string()));
  EXPECT_FALSE(FolderExists(""));
}

TEST_F(FolderFsTest, CreateFolderPathCreatesEveryMissingLevel) {
  EXPECT_TRUE(CreateFolderPath((dir_ / "A" / "B").string() + "/"));
  EXPECT_TRUE(fs::is_directory(dir_ / "A"));
  EXPECT_TRUE(fs::is_directory(dir_ / "A" / "B"));
  // Without a final separator and with trailing blanks the last level is created too.
  EXPECT_TRUE(CreateFolderPath((dir_ / "A" / "C" / "D").string() + "  "));
  EXPECT_TRUE(fs::is_directory(dir_ / "A" / "C" / "D"));
  EXPECT_TRUE(CreateFolderPath((dir_ / "A" / "C" / "D").string()));  // all there: nothing to do
}

TEST_F(FolderFsTest, CreateFolderPathIsRelativeToTheCurrentFolder) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  EXPECT_TRUE(CreateFolderPath("Txt/Sub"));
  fs::current_path(old);
  EXPECT_TRUE(fs::is_directory(dir_ / "Txt" / "Sub"));
}

TEST_F(FolderFsTest, CreateFolderPathSkipsALevelThatCannotBeCreated) {
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  EXPECT_TRUE(CreateFolderPath((dir_ / "blocker" / "below").string()));
  EXPECT_FALSE(fs::exists(dir_ / "blocker" / "below"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "blocker"));
}

TEST(BrowseForFolder, PromptDefaultsAndResultEndsInSeparator) {
  FakeDialogs dialogs;
  dialogs.folderAnswers = {"/home/u/odds", "/srv/", ""};
  EXPECT_EQ(BrowseForFolder(dialogs, "", "/start"), "/home/u/odds/");
  EXPECT_EQ(BrowseForFolder(dialogs, "保存先", ""), "/srv/");
  EXPECT_EQ(BrowseForFolder(dialogs, "", "/gone/folder"), "");  // cancel
  ASSERT_EQ(dialogs.folderRequests.size(), 3u);
  EXPECT_EQ(dialogs.folderRequests[0].title, "フォルダを選択して下さい。");
  EXPECT_EQ(dialogs.folderRequests[0].startFolder, "/start");
  EXPECT_EQ(dialogs.folderRequests[1].title, "保存先");
  EXPECT_EQ(dialogs.folderRequests[2].startFolder, "/gone/folder");
}

}  // namespace
}  // namespace tw
