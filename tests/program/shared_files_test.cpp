#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "program/shared_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SharedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_shared_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prefix" / "bin");
    fs::create_directories(dir_ / "source" / "help");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SharedFilesTest, InstalledFolderFirstThenTheSourceTree) {
  const fs::path program = dir_ / "prefix" / "bin" / "tarnwick";
  const fs::path source = dir_ / "source" / "help";
  EXPECT_EQ(SharedFilesFolder(program), dir_ / "prefix" / "share" / "tarnwick");
  // Not installed: the source tree's folder; neither there: nothing.
  EXPECT_EQ(FindSharedFolder(program, "help", source), source);
  EXPECT_EQ(FindSharedFolder(program, "help", dir_ / "source" / "missing"), fs::path());
  EXPECT_EQ(FindSharedFolder(fs::path(), "help", source), source);
  // Installed: PREFIX/share/tarnwick/help wins over the source tree.
  fs::create_directories(dir_ / "prefix" / "share" / "tarnwick" / "help");
  EXPECT_EQ(FindSharedFolder(program, "help", source), dir_ / "prefix" / "share" / "tarnwick" / "help");
  // Only that name: the demo day is still taken from the fallback.
  EXPECT_EQ(FindSharedFolder(program, "demo", source), source);
  // A file where the folder should be does not count.
  fs::create_directories(dir_ / "prefix" / "share" / "tarnwick");
  std::FILE* f = std::fopen((dir_ / "prefix" / "share" / "tarnwick" / "demo").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(FindSharedFolder(program, "demo", source), source);
}

TEST(RunningProgramFile, IsThisTestProgram) {
  const fs::path self = RunningProgramFile();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "shared_files_test");
}

}  // namespace
}  // namespace tw
