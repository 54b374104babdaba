// The web logins end to end: the real WebDriver browser service (ChromeDriver and a headless
// Chromium) against the stand-in sites on 127.0.0.1, which record what reached them. The pauses
// of the login sequences run at a tenth of their length so the suite stays quick; the browser and
// the server work in real time. A browser is ended the way its user would end it: its main
// process is asked to quit, and it shuts down in its own order, writing what it writes on the way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "automation/web/web_commands.h"
#include "automation/web_e2e/standin_site.h"
#include "platform/clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/webdriver/webdriver_launcher.h"

extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kInetId = "inetZQ42x";
constexpr const char* kPatNum = "80412967";
constexpr const char* kPin = "7319";
constexpr const char* kPArs = "5521";
constexpr const char* kAPat = "Apw9x3Qz";

class TenthClock : public Clock {
 public:
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
  void Pause(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1, milliseconds / 10)));
    if (onPause) onPause();
  }
  std::function<void()> onPause;  // the user's doings while the program pauses
  void ProcessEvents() override {}
};

class WebE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("web_e2e_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    settings_.InetId() = kInetId;
    settings_.PatNum() = kPatNum;
    settings_.PassWord() = kPin;
    settings_.PArs() = kPArs;
    settings_.APat() = kAPat;
    settings_.WaitIE() = 0;
    options_.headless = true;
    options_.profileRoot = folder_;
    options_.pollTimeout = std::chrono::milliseconds(500);
  }
  void TearDown() override {
    EndBrowsers();
    logins_.reset();
    launcher_.reset();
    site_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Serve(const std::string& mode) {
    site_ = std::make_unique<StandIn>(folder_, mode);
    ASSERT_NE(site_->port(), 0) << "the stand-in site did not start";
    settings_.SiteSchemes = {"http", "http", "http"};
    settings_.SiteHosts = {site_->Host(), site_->Host(), site_->Host()};
  }
  void Run(WebCommand command) {
    launcher_ = std::make_unique<WebDriverLauncher>(options_, clock_);
    logins_ = std::make_unique<WebLogins>(settings_, WebLoginServices{*launcher_, clock_, dialogs_, [] {}});
    logins_->Run(command);
  }
  // No process on the machine has a number in its command line.
  void ExpectNoNumberInAnyCommandLine() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const char* secret : {kInetId, kPatNum, kAPat})
        EXPECT_EQ(line.find(secret), std::string::npos) << entry.path();
    }
  }

  std::map<pid_t, bool> BrowserProcesses() const { return BrowserProcessesOn(folder_); }
  bool EndBrowsers() { return EndBrowsersOn(folder_); }
  // The temporary profiles in this test's folder.
  std::set<fs::path> Profiles() const {
    std::set<fs::path> profiles;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind("tarnwick-browser-", 0) == 0) profiles.insert(entry.path());
    return profiles;
  }
  // Runs the command and returns the profiles it made.
  std::vector<fs::path> RunForProfiles(WebCommand command) {
    const std::set<fs::path> before = Profiles();
    Run(command);
    std::vector<fs::path> made;
    for (const fs::path& profile : Profiles())
      if (before.count(profile) == 0) made.push_back(profile);
    return made;
  }
  // The files below the folder that hold the text, relative to it.
  static std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& text) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      if (it->symlink_status(error).type() != fs::file_type::regular) continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (content.find(text) != std::string::npos) files.push_back(fs::relative(it->path(), folder).string());
    }
    return files;
  }

  fs::path folder_;
  Settings settings_;
  TenthClock clock_;
  FakeDialogs dialogs_;
  WebDriverOptions options_;
  std::unique_ptr<StandIn> site_;
  std::unique_ptr<WebDriverLauncher> launcher_;
  std::unique_ptr<WebLogins> logins_;
};

TEST_F(WebE2e, IpatLoginSendsTheInetIdFromTheLoginPage) {
  Serve("normal");
  Run(WebCommand::IpatLogin);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  EXPECT_TRUE(logins_->Ipat().IpatLoggedIn());
  const auto login = site_->WaitForPost("/login");
  ASSERT_TRUE(login);
  EXPECT_EQ((*login)["fields"], json({{"InetID", kInetId}}));
  EXPECT_EQ((*login)["host"], site_->Host());
  ExpectNoNumberInAnyCommandLine();
}

TEST_F(WebE2e, ANoticePageIsPassedWithEnter) {
  Serve("notice");
  Run(WebCommand::IpatLogin);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  EXPECT_TRUE(logins_->Ipat().IpatLoggedIn());
  ASSERT_TRUE(site_->WaitForPost("/login"));
  EXPECT_TRUE(site_->WaitForPost("/menu"));
}

TEST_F(WebE2e, TheInquiryLoginGetsTheNumbersAndTheChosenItemIsOpened) {
  for (const auto& [id, item] :
       {std::pair{WebCommand::IpatBalance, "4"}, std::pair{WebCommand::IpatLatestVotes, "1"}}) {
    SCOPED_TRACE(static_cast<int>(id));
    Serve("normal");
    Run(id);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
    const auto inquiry = site_->WaitForPost("/inquiry/login");
    ASSERT_TRUE(inquiry);
    EXPECT_EQ((*inquiry)["fields"], json({{"i", kPatNum}, {"p", kPin}, {"r", kPArs}}));
    EXPECT_TRUE(site_->WaitForPost(std::string("/inquiry/item?n=") + item));
    ExpectNoNumberInAnyCommandLine();
    EXPECT_TRUE(EndBrowsers());
  }
}

TEST_F(WebE2e, TheInformationSiteGetsTheInetId) {
  Serve("normal");
  Run(WebCommand::IpatInfo);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  const auto info = site_->WaitForPost("/info/login");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["fields"], json({{"za", kInetId}}));
}

TEST_F(WebE2e, APatClubGetsTheSubscriberAndAPatNumbers) {
  Serve("normal");
  Run(WebCommand::APatClub);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  const auto member = site_->WaitForPost("/member/login");
  ASSERT_TRUE(member);
  EXPECT_EQ((*member)["fields"], json({{"KnyNo", kPatNum}, {"PassNo", kAPat}}));
  ExpectNoNumberInAnyCommandLine();
}

TEST_F(WebE2e, ARedirectToAnotherHostGetsNothingTyped) {
  Serve("redirect");
  Run(WebCommand::IpatBalance);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("番号を入力せずに中止しました"), std::string::npos);
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  // The browser did follow the redirect; nothing was sent from the page it reached.
  EXPECT_NE(site_->RecordText().find("\"host\": \"localhost:"), std::string::npos);
  EXPECT_TRUE(site_->Posts().empty());
  for (const char* secret : {kInetId, kPatNum, kPin, kPArs})
    EXPECT_EQ(site_->RecordText().find(secret), std::string::npos);
}

TEST_F(WebE2e, APageThatNeverArrivesEndsWithTheFailureMessage) {
  Serve("never");
  Run(WebCommand::IpatLogin);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"ログインの接続に失敗しました"});
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  EXPECT_EQ(site_->Requests().size(), 1u);
  EXPECT_TRUE(site_->Posts().empty());
}

TEST_F(WebE2e, AClosedServiceIsReported) {
  Serve("closed");
  Run(WebCommand::IpatLogin);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"受付ていません"});
  EXPECT_TRUE(site_->Posts().empty());
}

TEST_F(WebE2e, ABrowserClosedHalfWayEndsTheCommandWithNothingTyped) {
  Serve("normal");
  settings_.WaitIE() = 18;  // the command must end at once all the same, not after 181 polls
  // The user closes the browser once the login page was asked for.
  clock_.onPause = [this] {
    if (!site_->Requests().empty()) EndBrowsers();
  };
  Run(WebCommand::IpatBalance);
  clock_.onPause = nullptr;
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const std::string& text = dialogs_.messages[0].text;
  EXPECT_TRUE(text == "ログインの接続に失敗しました" || text == kBrowserGoneMessage) << text;
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  EXPECT_TRUE(site_->Posts().empty());
}

// The released window's profile holds none of the numbers sent, neither while the browser runs nor
// after it has shut down (a browser writes its session on the way out).
TEST_F(WebE2e, NoFileOfTheProfileHoldsANumberThatWasSent) {
  struct Case {
    WebCommand command;
    const char* lastPost;
  };
  const Case cases[] = {
      {WebCommand::IpatInfo, "/info/login"},           // the INET-ID, twice
      {WebCommand::IpatBalance, "/inquiry/item?n=4"},  // the INET-ID, then subscriber number, PIN and P-ARS
      {WebCommand::APatClub, "/member/login"},         // subscriber and A-PAT numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    Serve("normal");
    const std::vector<fs::path> profiles = RunForProfiles(c.command);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
    ASSERT_TRUE(site_->WaitForPost(c.lastPost));
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_FALSE(fs::is_empty(profiles[0])) << "the browser wrote nothing: the look below would prove nothing";
    for (const bool ended : {false, true}) {
      SCOPED_TRACE(ended ? "after the browser has ended" : "while the browser runs");
      if (ended) ASSERT_TRUE(EndBrowsers());
      // Not the four-digit PIN and P-ARS: any four digits turn up by chance in the hashes a
      // profile holds.
      for (const char* secret : {kInetId, kPatNum, kAPat})
        EXPECT_EQ(FilesHolding(profiles[0], secret), std::vector<std::string>()) << secret;
    }
    logins_.reset();
    launcher_.reset();
  }
}

// The window left to the user keeps its profile while it runs; once it has ended the profile is
// removed when the program ends, or at the latest when it starts the next time.
TEST_F(WebE2e, TheReleasedWindowsProfileGoesOnceTheBrowserHasEnded) {
  for (const bool browserEndsFirst : {true, false}) {
    SCOPED_TRACE(browserEndsFirst ? "the browser ends before the program" : "the program ends before the browser");
    Serve("normal");
    const std::vector<fs::path> profiles = RunForProfiles(WebCommand::IpatLogin);
    ASSERT_TRUE(logins_->Ipat().IpatLoggedIn());
    ASSERT_EQ(profiles.size(), 1u);
    const fs::path profile = profiles[0];
    if (browserEndsFirst) {
      ASSERT_TRUE(EndBrowsers());
      EXPECT_TRUE(fs::exists(profile)) << "removed before the program ended";
      logins_.reset();
      launcher_.reset();
      EXPECT_FALSE(fs::exists(profile)) << "left behind when the program ended";
      continue;
    }
    logins_.reset();
    launcher_.reset();
    ASSERT_FALSE(BrowserProcesses().empty());
    EXPECT_TRUE(fs::exists(profile)) << "removed under the running browser";
    ASSERT_TRUE(EndBrowsers());
    // The next start of the program comes well after the browser has ended.
    fs::last_write_time(profile, fs::file_time_type::clock::now() - std::chrono::hours(1));
    WebDriverLauncher next(options_, clock_);
    EXPECT_FALSE(fs::exists(profile)) << "left behind at the next start";
  }
}

TEST_F(WebE2e, AMissingDriverOrBrowserIsNamed) {
  Serve("normal");
  const std::pair<std::string, std::string> cases[] = {
      {"driver", "ChromeDriver が見つかりません"},
      {"browser", "Chromium が見つかりません"},
  };
  for (const auto& [which, message] : cases) {
    SCOPED_TRACE(which);
    dialogs_.messages.clear();
    options_.driverPath.clear();
    options_.browserPath.clear();
    (which == "driver" ? options_.driverPath : options_.browserPath) = (folder_ / "missing" / which).string();
    Run(WebCommand::IpatLogin);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(message), std::string::npos) << dialogs_.messages[0].text;
    EXPECT_TRUE(site_->Requests().empty());
  }
}

TEST_F(WebE2e, ABrowserThatCannotStartIsReported) {
  Serve("normal");
  // A "browser" that ends at once.
  options_.browserPath = "/bin/false";
  Run(WebCommand::APatClub);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("Chromium を起動できませんでした"), std::string::npos);
  EXPECT_TRUE(site_->Requests().empty());
}

}  // namespace
}  // namespace tw
