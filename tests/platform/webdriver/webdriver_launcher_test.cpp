// Opening a browser when something is missing or broken: the reason names what, and nothing is
// left running.
#include "platform/webdriver/webdriver_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/webdriver/driver_process.h"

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
    WebDriverLauncher launcher(options);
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
