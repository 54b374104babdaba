// Opening a browser when something is missing or broken: the reason names what, and nothing is
// left running. The temporary profiles that a new launcher finds: only those whose browser has
// ended go.
#include "platform/webdriver/webdriver_launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/webdriver/driver_process.h"
#include "sleeping_clock.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class WebDriverLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("webdriver_launcher_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Script(const std::string& name, const std::string& body) {
    const fs::path file = folder_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0700);
    return file.string();
  }
  std::string NotExecutable() {
    const fs::path file = folder_ / "plain";
    std::ofstream(file) << "text";
    ::chmod(file.c_str(), 0600);
    return file.string();
  }
  std::string OpenError(WebDriverOptions options) {
    options.headless = true;
    options.profileRoot = folder_;
    testing::SleepingClock clock;
    WebDriverLauncher launcher(options, clock);
    BrowserOpen open = launcher.Open();
    EXPECT_FALSE(open.browser);
    return open.error;
  }

  fs::path folder_;
};

TEST_F(WebDriverLauncherTest, WhatIsMissingOrBrokenIsNamed) {
  struct Case {
    const char* name;
    std::string driver;
    std::string browser;
    std::string named;
  };
  const Case cases[] = {
      {"no driver", (folder_ / "none").string(), "", "ChromeDriver が見つかりません"},
      {"driver not executable", NotExecutable(), "", "chromium-driver"},
      {"no browser", "", (folder_ / "none").string(), "Chromium が見つかりません"},
      {"driver ends at once", Script("dead-driver", "exit 1"), "", "ChromeDriver（"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebDriverOptions options;
    options.driverPath = c.driver;
    options.browserPath = c.browser;
    const std::string error = OpenError(options);
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  // No profile folder is left behind.
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().rfind("tarnwick-browser-", 0), std::string::npos) << entry.path();
}

// A process that stands in for a running browser: "sleep", with a command line that names a
// profile as a browser's would (the first argument is free to be anything).
class StandInBrowser {
 public:
  explicit StandInBrowser(const std::string& firstArgument) : first_(firstArgument) {
    std::string first = firstArgument;
    std::string seconds = "600";
    char* argv[] = {first.data(), seconds.data(), nullptr};
    char* env[] = {nullptr};
    if (posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, argv, env) != 0) pid_ = 0;
    // The new program's command line can be read only a moment after the spawn has returned.
    for (int i = 0; i < 500 && pid_ > 0 && CommandLine().rfind(firstArgument + '\0', 0) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~StandInBrowser() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Started, and showing its command line.
  bool Runs() const { return pid_ > 0 && CommandLine().rfind(first_ + '\0', 0) == 0; }

 private:
  std::string CommandLine() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/cmdline", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string first_;
  pid_t pid_ = 0;
};

TEST_F(WebDriverLauncherTest, ANewLauncherRemovesOnlyTheProfilesOfEndedBrowsers) {
  enum class Kind { Folder, LinkToFolder, File, OtherUsersFolder };
  enum class Browser { None, Arguments, RetitledHelper, ThroughLinkedRoot };
  struct Case {
    const char* name;
    Kind kind;
    bool old;  // last changed well before the launcher is made
    Browser browser;
    bool removed;
  };
  const Case cases[] = {
      // Several go in one sweep.
      {"tarnwick-browser-ended1", Kind::Folder, true, Browser::None, true},
      {"tarnwick-browser-ended2", Kind::Folder, true, Browser::None, true},
      // Another copy of the program may be starting its browser on it.
      {"tarnwick-browser-young1", Kind::Folder, false, Browser::None, false},
      {"tarnwick-browser-inuse1", Kind::Folder, true, Browser::Arguments, false},
      // A browser's helper process shows its command line as one line of words.
      {"tarnwick-browser-inuse2", Kind::Folder, true, Browser::RetitledHelper, false},
      // The browser was given the folder by another way to the same place.
      {"tarnwick-browser-inuse3", Kind::Folder, true, Browser::ThroughLinkedRoot, false},
      {"tarnwick-browser-link01", Kind::LinkToFolder, true, Browser::None, false},
      {"tarnwick-browser-file01", Kind::File, true, Browser::None, false},
      {"tarnwick-browser-others", Kind::OtherUsersFolder, true, Browser::None, false},
      {"tarnwick-browser-notes-kept", Kind::Folder, true, Browser::None, false},
      {"tarnwick-browsers-abcde", Kind::Folder, true, Browser::None, false},
      {"downloads", Kind::Folder, true, Browser::None, false},
  };
  const fs::path root = folder_ / "root";
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(root);
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(root, folder_ / "root-link");
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::vector<std::unique_ptr<StandInBrowser>> browsers;
  std::vector<const Case*> made;
  for (const Case& c : cases) {
    const fs::path path = root / c.name;
    switch (c.kind) {
      case Kind::Folder:
      case Kind::OtherUsersFolder:
        fs::create_directories(path / "Default");
        std::ofstream(path / "Default" / "Preferences") << "{}";
        if (c.kind == Kind::OtherUsersFolder && ::chown(path.c_str(), 65534, 65534) != 0) {
          // Only root can give a folder away; the case is left out otherwise.
          fs::remove_all(path);
          continue;
        }
        break;
      case Kind::LinkToFolder:
        fs::create_directories(elsewhere / c.name);
        std::ofstream(elsewhere / c.name / "kept") << "kept";
        fs::create_directory_symlink(elsewhere / c.name, path);
        break;
      case Kind::File:
        std::ofstream(path) << "kept";
        break;
    }
    if (c.old) fs::last_write_time(path, anHourAgo);
    const std::string argument =
        "--user-data-dir=" + (c.browser == Browser::ThroughLinkedRoot ? folder_ / "root-link" / c.name : path).string();
    if (c.browser != Browser::None) {
      browsers.push_back(std::make_unique<StandInBrowser>(
          c.browser == Browser::RetitledHelper ? "/usr/lib/chromium/chromium --type=renderer " + argument + " --lang=ja"
                                               : argument));
      ASSERT_TRUE(browsers.back()->Runs());
    }
    made.push_back(&c);
  }

  WebDriverOptions options;
  options.profileRoot = root;
  testing::SleepingClock clock;
  WebDriverLauncher launcher(options, clock);

  for (const Case* c : made) {
    SCOPED_TRACE(c->name);
    std::error_code error;
    EXPECT_EQ(!fs::exists(fs::symlink_status(root / c->name, error)), c->removed);
  }
  EXPECT_TRUE(fs::exists(elsewhere / "tarnwick-browser-link01" / "kept"));
}

TEST(DriverProcess, FindsExecutablesByPathOrName) {
  EXPECT_EQ(FindExecutable({"/nonexistent/x", "sh"}).empty(), false);
  const fs::path plain = fs::path(::testing::TempDir()) / ("plain_" + std::to_string(::getpid()));
  std::ofstream(plain) << "text";
  ::chmod(plain.c_str(), 0600);
  EXPECT_EQ(FindExecutable({plain.string()}), "");
  fs::remove(plain);
  EXPECT_EQ(FindExecutable({"", "no-such-program-of-ours"}), "");
  EXPECT_GT(FreeLoopbackPort(), 0);
}

}  // namespace
}  // namespace tw
