// QtFileWatcher against a real temporary folder: writes in place, renames over the file, files
// that appear later and bursts of writes. Every wait is bounded and waits for the handler, never
// for a fixed time.
#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/qt/qt_file_watcher.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 5000;

void Write(const fs::path& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream out(path, std::ios::binary | mode);
  out << bytes;
}

class QtFileWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_qtwatch_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write(File("Zo-571.jra"), std::string(828, ' '));
    Write(File("Other.jra"), "x");
  }
  void TearDown() override {
    watcher_.Stop();
    fs::remove_all(dir_);
  }
  fs::path File(const char* name) const { return dir_ / name; }
  void WatchRace() {
    watcher_.Watch({File("Zo-571.jra").string(), File("Yo-571.jra").string()}, [this] { ++told_; });
  }
  // Waits (bounded) until the handler has been told `count` times in all.
  bool WaitForTold(int count) {
    return QTest::qWaitFor([&] { return told_ >= count; }, kPatienceMs);
  }

  fs::path dir_;
  QtFileWatcher watcher_;
  int told_ = 0;
};

TEST_F(QtFileWatcherTest, WatchesTheFilesThatExistAndTheirFolder) {
  WatchRace();
  EXPECT_EQ(watcher_.Files(), (std::vector<std::string>{File("Zo-571.jra").string(), File("Yo-571.jra").string()}));
  const QStringList watched = watcher_.WatchedPaths();
  EXPECT_TRUE(watched.contains(QString::fromStdString(File("Zo-571.jra").string())));
  EXPECT_TRUE(watched.contains(QString::fromStdString(dir_.string())));
  EXPECT_FALSE(watched.contains(QString::fromStdString(File("Yo-571.jra").string())));  // not there yet
  watcher_.Stop();
  EXPECT_TRUE(watcher_.WatchedPaths().isEmpty());
  EXPECT_TRUE(watcher_.Files().empty());
}

TEST_F(QtFileWatcherTest, AWriteInPlaceIsToldOnce) {
  WatchRace();
  Write(File("Zo-571.jra"), std::string(414, '1'));
  Write(File("Zo-571.jra"), std::string(414, '2'), std::ios::app);
  ASSERT_TRUE(WaitForTold(1));
  // The two writes were one burst: told once. A later write is told again.
  QCoreApplication::processEvents();
  EXPECT_EQ(told_, 1);
  Write(File("Zo-571.jra"), std::string(828, '3'));
  ASSERT_TRUE(WaitForTold(2));
}

TEST_F(QtFileWatcherTest, AFileRenamedOverTheWatchedOneStaysWatched) {
  WatchRace();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Write(File("Zo-571.jra.part"), std::string(828, static_cast<char>('0' + round)));
    fs::rename(File("Zo-571.jra.part"), File("Zo-571.jra"));
    ASSERT_TRUE(WaitForTold(2 * round - 1));
    // The new file itself is watched: a write into it is told.
    Write(File("Zo-571.jra"), std::string(828, 'x'));
    ASSERT_TRUE(WaitForTold(2 * round));
  }
}

TEST_F(QtFileWatcherTest, AFileCreatedLaterIsWatchedFromThenOn) {
  WatchRace();
  Write(File("Yo-571.jra"), "half");
  ASSERT_TRUE(WaitForTold(1));
  EXPECT_TRUE(watcher_.WatchedPaths().contains(QString::fromStdString(File("Yo-571.jra").string())));
  Write(File("Yo-571.jra"), " and the rest", std::ios::app);
  ASSERT_TRUE(WaitForTold(2));
}

TEST_F(QtFileWatcherTest, TheHandlerMayWatchOtherFiles) {
  // The handler watches another file: the first file is not watched any more, the other one is.
  watcher_.Watch({File("Zo-571.jra").string()}, [this] {
    ++told_;
    watcher_.Watch({File("Other.jra").string()}, [this] { told_ += 10; });
  });
  Write(File("Zo-571.jra"), "a");
  ASSERT_TRUE(WaitForTold(1));
  EXPECT_EQ(watcher_.Files(), std::vector<std::string>{File("Other.jra").string()});
  EXPECT_FALSE(watcher_.WatchedPaths().contains(QString::fromStdString(File("Zo-571.jra").string())));
  Write(File("Other.jra"), "b");
  ASSERT_TRUE(WaitForTold(11));
}

}  // namespace
}  // namespace tw
