// The web logins end to end: the real WebDriver browser service (ChromeDriver and a headless
// Chromium) against the stand-in sites on 127.0.0.1, which record what reached them. The pauses
// of the login sequences run at a tenth of their length so the suite stays quick; the browser and
// the server work in real time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "automation/web/web_commands.h"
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

// The stand-in site, started for one test and ended by its process id.
class StandIn {
 public:
  StandIn(const fs::path& folder, const std::string& mode) : record_(folder / "record.jsonl") {
    const fs::path portFile = folder / "port";
    fs::remove(portFile);
    std::vector<std::string> args = {TW_PYTHON3, TW_STANDIN_SITE, "--mode", mode, "--record", record_.string(),
                                     "--port-file", portFile.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TW_PYTHON3, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port_)) port_ = 0;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~StandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<json> Requests() const {
    std::vector<json> requests;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) requests.push_back(json::parse(line, nullptr, false));
    return requests;
  }
  std::vector<json> Posts() const {
    std::vector<json> posts;
    for (const json& r : Requests())
      if (r.value("method", "") == "POST") posts.push_back(r);
    return posts;
  }
  // Waits (at most ten seconds) until a POST to the path has arrived; the browser sends the last
  // form after the command has handed it over.
  std::optional<json> WaitForPost(const std::string& path) const {
    for (int i = 0; i < 400; ++i) {
      for (const json& r : Posts())
        if (r.value("path", "") == path) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return std::nullopt;
  }
  std::string RecordText() const {
    std::ifstream in(record_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  fs::path record_;
  pid_t pid_ = 0;
  int port_ = 0;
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
    if (launcher_) launcher_->CloseAll();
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
  void Run(const std::string& id) {
    launcher_ = std::make_unique<WebDriverLauncher>(options_);
    logins_ = std::make_unique<WebLogins>(settings_, WebLoginServices{*launcher_, clock_, dialogs_, [] {}});
    for (auto& [command, run] : logins_->Commands())
      if (command == id) return run();
    FAIL() << "no command " << id;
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
  Run("Menu_L1(0)");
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
  Run("Menu_L1(0)");
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  EXPECT_TRUE(logins_->Ipat().IpatLoggedIn());
  ASSERT_TRUE(site_->WaitForPost("/login"));
  EXPECT_TRUE(site_->WaitForPost("/menu"));
}

TEST_F(WebE2e, TheInquiryLoginGetsTheNumbersAndTheChosenItemIsOpened) {
  for (const auto& [id, item] : {std::pair{"Menu_L1(8)", "4"}, std::pair{"Menu_L1(4)", "1"}}) {
    SCOPED_TRACE(id);
    Serve("normal");
    Run(id);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
    const auto inquiry = site_->WaitForPost("/inquiry/login");
    ASSERT_TRUE(inquiry);
    EXPECT_EQ((*inquiry)["fields"], json({{"i", kPatNum}, {"p", kPin}, {"r", kPArs}}));
    EXPECT_TRUE(site_->WaitForPost(std::string("/inquiry/item?n=") + item));
    ExpectNoNumberInAnyCommandLine();
    launcher_->CloseAll();
  }
}

TEST_F(WebE2e, TheInformationSiteGetsTheInetId) {
  Serve("normal");
  Run("Menu_L1(1)");
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  const auto info = site_->WaitForPost("/info/login");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["fields"], json({{"za", kInetId}}));
}

TEST_F(WebE2e, APatClubGetsTheSubscriberAndAPatNumbers) {
  Serve("normal");
  Run("Menu_O1(0)");
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.MessageTexts().front();
  const auto member = site_->WaitForPost("/member/login");
  ASSERT_TRUE(member);
  EXPECT_EQ((*member)["fields"], json({{"KnyNo", kPatNum}, {"PassNo", kAPat}}));
  ExpectNoNumberInAnyCommandLine();
}

TEST_F(WebE2e, ARedirectToAnotherHostGetsNothingTyped) {
  Serve("redirect");
  Run("Menu_L1(8)");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("番号を入力せずに中止しました"), std::string::npos);
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  // The browser did follow the redirect; nothing was sent from the page it reached.
  EXPECT_NE(site_->RecordText().find("\"host\": \"localhost:"), std::string::npos);
  EXPECT_TRUE(site_->Posts().empty());
  for (const char* secret : {kInetId, kPatNum, kPin, kPArs}) EXPECT_EQ(site_->RecordText().find(secret), std::string::npos);
}

TEST_F(WebE2e, APageThatNeverArrivesEndsWithTheFailureMessage) {
  Serve("never");
  Run("Menu_L1(0)");
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"ログインの接続に失敗しました"});
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  EXPECT_EQ(site_->Requests().size(), 1u);
  EXPECT_TRUE(site_->Posts().empty());
}

TEST_F(WebE2e, AClosedServiceIsReported) {
  Serve("closed");
  Run("Menu_L1(0)");
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"受付ていません"});
  EXPECT_TRUE(site_->Posts().empty());
}

TEST_F(WebE2e, ABrowserClosedHalfWayEndsTheCommandWithNothingTyped) {
  Serve("normal");
  settings_.WaitIE() = 18;  // the command must end at once all the same, not after 181 polls
  // The user closes the browser once the login page was asked for.
  clock_.onPause = [this] {
    if (launcher_ && !site_->Requests().empty()) launcher_->CloseAll();
  };
  Run("Menu_L1(8)");
  clock_.onPause = nullptr;
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const std::string& text = dialogs_.messages[0].text;
  EXPECT_TRUE(text == "ログインの接続に失敗しました" || text == kBrowserGoneMessage) << text;
  EXPECT_FALSE(logins_->Ipat().IpatLoggedIn());
  EXPECT_TRUE(site_->Posts().empty());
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
    Run("Menu_L1(0)");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_NE(dialogs_.messages[0].text.find(message), std::string::npos) << dialogs_.messages[0].text;
    EXPECT_TRUE(site_->Requests().empty());
  }
}

TEST_F(WebE2e, ABrowserThatCannotStartIsReported) {
  Serve("normal");
  // A "browser" that ends at once.
  options_.browserPath = "/bin/false";
  Run("Menu_O1(0)");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("Chromium を起動できませんでした"), std::string::npos);
  EXPECT_TRUE(site_->Requests().empty());
}

}  // namespace
}  // namespace tw
