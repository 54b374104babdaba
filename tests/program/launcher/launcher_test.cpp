// The launcher of the voting-support programs and Quillet, the help pages and the web links,
// over scripted windows, shell and message boxes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "program/app_state.h"
#include "program/launcher/launcher.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWineSentence = "Wine が必要です";

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tw_launcher_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "pat");
    state_.programFolder = home_;
    state_.PatDir = (home_ / "pat").string() + "/";
  }
  void TearDown() override { fs::remove_all(home_); }

  static void Touch(const fs::path& file) { std::ofstream(file) << "MZ"; }

  LaunchOutcome Launch(int index) {
    LauncherServices services{platform_.windows, platform_.shell, platform_.dialogs, platform_.clock};
    return LaunchSupportProgram(index, state_, services);
  }

  fs::path home_;
  AppState state_;
  FakePlatform platform_;
};

TEST(SupportProgramTable, RowsAndTitles) {
  struct Row {
    int index;
    std::string executable;
    std::string title;
  };
  const std::vector<Row> rows = {
      {0, "/home/t/marro50.exe", "Marro for PAT V50"}, {1, "/home/t/marro.exe", "Marro SecondEdition"},
      {2, "/pat/Fw95.exe", "ふぇんうぃ９５"},          {3, "/home/t/PatLoom.exe", "PAT LOOM for Windows"},
      {4, "/home/t/Quillet.exe", "Quillet for Excel"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const auto program = SupportProgramFor(row.index, "/home/t", "/pat/");
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->executable, fs::path(row.executable));
    EXPECT_EQ(program->windowTitle, row.title);
  }
  EXPECT_EQ(SupportProgramFor(2, "/home/t", "")->executable, fs::path("Fw95.exe"));
  EXPECT_FALSE(SupportProgramFor(-1, "/home/t", "/pat/").has_value());
  EXPECT_FALSE(SupportProgramFor(5, "/home/t", "/pat/").has_value());
}

TEST_F(LauncherTest, StartsActivatesOrReports) {
  struct Case {
    const char* name;
    int index;
    bool fileThere;
    std::vector<std::string> windowsShown;  // titles on the desktop
    bool wine;
    bool startAnswer;
    bool refusesFocus;
    LaunchOutcome outcome;
    bool started;
    bool activated;
    const char* message;  // a part of the one message shown; nullptr for none
    bool wineSentence;
  };
  const std::vector<Case> cases = {
      {"not running: started", 0, true, {}, true, true, false, LaunchOutcome::Started, true, false, nullptr, false},
      {"running: brought to the front",
       1,
       true,
       {"Marro SecondEdition"},
       true,
       true,
       false,
       LaunchOutcome::Activated,
       false,
       true,
       nullptr,
       false},
      {"running but will not take the focus",
       1,
       true,
       {"Marro SecondEdition"},
       true,
       true,
       true,
       LaunchOutcome::AlreadyShown,
       false,
       true,
       nullptr,
       false},
      {"only near titles shown: started",
       2,
       true,
       {"ふぇんうぃ９５ ", "ふぇんうぃ95", "ふぇんうぃ"},
       true,
       true,
       false,
       LaunchOutcome::Started,
       true,
       false,
       nullptr,
       false},
      {"another program's window does not count",
       0,
       true,
       {"Marro SecondEdition"},
       true,
       true,
       false,
       LaunchOutcome::Started,
       true,
       false,
       nullptr,
       false},
      {"missing",
       4,
       false,
       {"Quillet for Excel"},
       true,
       true,
       false,
       LaunchOutcome::NotFound,
       false,
       false,
       " が見つかりません",
       false},
      {"missing, and no Wine",
       3,
       false,
       {},
       false,
       true,
       false,
       LaunchOutcome::NotFound,
       false,
       false,
       " が見つかりません",
       true},
      {"no Wine", 0, true, {}, false, true, false, LaunchOutcome::NeedsWine, false, false, " が見つかりません", true},
      {"no Wine but already running",
       4,
       true,
       {"Quillet for Excel"},
       false,
       true,
       false,
       LaunchOutcome::Activated,
       false,
       true,
       nullptr,
       false},
      {"the desktop cannot start it",
       3,
       true,
       {},
       true,
       false,
       false,
       LaunchOutcome::StartFailed,
       true,
       false,
       nullptr,
       false},
      {"no such row",
       5,
       true,
       {"Marro for PAT V50"},
       true,
       true,
       false,
       LaunchOutcome::NoSuchRow,
       false,
       false,
       nullptr,
       false},
      {"negative row", -1, true, {}, true, true, false, LaunchOutcome::NoSuchRow, false, false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_ = FakePlatform{};
    const auto row = SupportProgramFor(c.index, state_.programFolder, state_.PatDir);
    fs::remove_all(home_);
    fs::create_directories(home_ / "pat");
    if (row && c.fileThere) Touch(row->executable);
    for (const auto& title : c.windowsShown) platform_.windows.AddWindow(title, c.refusesFocus);
    platform_.shell.wineInstalled = c.wine;
    platform_.shell.startProgramAnswers = {c.startAnswer};

    EXPECT_EQ(Launch(c.index), c.outcome);

    if (c.started) {
      ASSERT_EQ(platform_.shell.startedPrograms.size(), 1u);
      EXPECT_EQ(platform_.shell.startedPrograms[0].program, row->executable.string());
      EXPECT_TRUE(platform_.shell.startedPrograms[0].arguments.empty());
      EXPECT_EQ(platform_.shell.startedPrograms[0].state, WindowState::Minimized);
    } else {
      EXPECT_TRUE(platform_.shell.startedPrograms.empty());
    }
    EXPECT_EQ(platform_.windows.activations.size(), c.activated ? 1u : 0u);
    if (c.activated) EXPECT_EQ(platform_.windows.activations[0], platform_.windows.windows[0].handle);
    if (c.message == nullptr) {
      EXPECT_TRUE(platform_.dialogs.messages.empty());
    } else {
      ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
      const std::string& text = platform_.dialogs.messages[0].text;
      EXPECT_EQ(text.rfind(row->executable.string() + c.message, 0), 0u) << text;
      EXPECT_EQ(text.find(kWineSentence) != std::string::npos, c.wineSentence) << text;
      EXPECT_EQ(platform_.dialogs.messages[0].buttons, MessageButtons::Ok);
    }
    // The window is looked for, after a short pause, only when the program is there.
    const bool looked = row && c.fileThere;
    EXPECT_EQ(platform_.windows.searches,
              looked ? std::vector<std::string>{row->windowTitle} : std::vector<std::string>{});
    EXPECT_EQ(platform_.clock.pauses, looked ? std::vector<int>{20} : std::vector<int>{});
  }
}

TEST_F(LauncherTest, ExactMessagesOfAMissingProgram) {
  platform_.shell.wineInstalled = true;
  Launch(4);
  platform_.shell.wineInstalled = false;
  Launch(4);
  const std::string path = (home_ / "Quillet.exe").string();
  EXPECT_EQ(platform_.dialogs.MessageTexts(),
            (std::vector<std::string>{path + " が見つかりません",
                                      path + " が見つかりません\nWindows用のプログラムを動かすには Wine が"
                                             "必要です。Wine をインストールしてください。"}));
}

TEST_F(LauncherTest, AFolderNamedLikeTheProgramIsNotTheProgram) {
  fs::create_directories(home_ / "marro50.exe");
  EXPECT_EQ(Launch(0), LaunchOutcome::NotFound);
  EXPECT_TRUE(platform_.shell.startedPrograms.empty());
}

// With PatType 2 and an empty PAT folder the launcher looks in the current folder, and starts the
// program by its full path (a bare name would be looked up on the PATH).
TEST_F(LauncherTest, EmptyPatFolderMeansTheCurrentFolder) {
  state_.PatDir.clear();
  const fs::path before = fs::current_path();
  fs::current_path(home_ / "pat");
  Touch(home_ / "pat" / "Fw95.exe");
  const LaunchOutcome outcome = Launch(2);
  fs::current_path(before);
  EXPECT_EQ(outcome, LaunchOutcome::Started);
  ASSERT_EQ(platform_.shell.startedPrograms.size(), 1u);
  EXPECT_EQ(fs::path(platform_.shell.startedPrograms[0].program), home_ / "pat" / "Fw95.exe");
}

TEST(ShowHelp, ContentsKeywordsOrNothing) {
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {0, {"Contents"}}, {1, {"KeywordIndex"}}, {2, {}}, {-1, {}}};
  for (const auto& [which, calls] : cases) {
    SCOPED_TRACE(which);
    FakeHelpViewer help;
    ShowHelp(which, help);
    EXPECT_EQ(help.calls, calls);
  }
}

TEST(WebLinks, DefaultsOpenByIndex) {
  const std::vector<std::pair<int, std::string>> cases = {{0, "https://www.jra.go.jp/index.html"},
                                                          {3, "https://tarnwick.example.org/"},
                                                          {4, "mailto:support@tarnwick.example.org"},
                                                          {1, ""},
                                                          {2, ""},
                                                          {5, ""},
                                                          {-1, ""}};
  for (const auto& [index, opened] : cases) {
    SCOPED_TRACE(index);
    FakePlatform platform;
    const Settings settings;
    EXPECT_EQ(OpenWebLink(index, settings, platform.shell, platform.dialogs), !opened.empty());
    EXPECT_EQ(platform.shell.openedUrls,
              opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{opened});
    EXPECT_TRUE(platform.dialogs.messages.empty());
  }
}

TEST(WebLinks, OnlyHttpHttpsAndMailtoAreOpened) {
  struct Case {
    std::string address;
    bool opened;
    std::string shownInMessage;  // for a refused address: how the message shows it
  };
  const std::vector<Case> cases = {
      {"https://www.jra.go.jp/index.html", true, ""},
      {"http://jra.test:8080/a?b=c#d", true, ""},
      {"HTTPS://EXAMPLE.ORG/", true, ""},
      {"https://[::1]:8443/", true, ""},
      {"https://競馬.example/ページ", true, ""},
      {"mailto:support@tarnwick.example.org?subject=Tarnwick", true, ""},
      {"file:///etc/passwd", false, "file:///etc/passwd"},
      {"javascript:alert(1)", false, "javascript:alert(1)"},
      {"smb://server/share", false, "smb://server/share"},
      {"/usr/bin/xterm", false, "/usr/bin/xterm"},
      {"www.jra.go.jp", false, "www.jra.go.jp"},
      {"https:///index.html", false, "https:///index.html"},
      {"https:www.jra.go.jp", false, "https:www.jra.go.jp"},
      {"https://:80/", false, "https://:80/"},
      {"mailto:", false, "mailto:"},
      {"", false, ""},
      {"https://exa mple.org/", false, "https://exa mple.org/"},
      {"https://example.org/\n--help", false, "https://example.org/\\x0A--help"},
      // A user name or password in a web address is refused and never shown.
      {"https://www.jra.go.jp@evil.example/", false, "https://***@evil.example/"},
      {"https://taro:s3cret@example.org/", false, "https://***@example.org/"},
      {"ftp://taro:s3cret@example.org/", false, "ftp://***@example.org/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    FakePlatform platform;
    Settings settings;
    settings.Web[kWebHomePage] = c.address;
    EXPECT_EQ(IsOpenableAddress(c.address), c.opened);
    EXPECT_EQ(OpenWebLink(3, settings, platform.shell, platform.dialogs), c.opened);
    if (c.opened) {
      EXPECT_EQ(platform.shell.openedUrls, std::vector<std::string>{c.address});
      EXPECT_TRUE(platform.dialogs.messages.empty());
    } else {
      EXPECT_TRUE(platform.shell.openedUrls.empty());
      ASSERT_EQ(platform.dialogs.messages.size(), 1u);
      const std::string& text = platform.dialogs.messages[0].text;
      EXPECT_NE(text.find("http・https・mailto"), std::string::npos);
      EXPECT_EQ(text.substr(text.find('\n') + 1), c.shownInMessage);
      EXPECT_EQ(text.find("s3cret"), std::string::npos);
      EXPECT_EQ(platform.dialogs.messages[0].icon, MessageIcon::Warning);
    }
  }
}

TEST(WebLinks, ADesktopThatCannotOpenItSaysSo) {
  const struct {
    int index;
    std::string program;  // what the message asks to check
  } cases[] = {{0, "ブラウザ"}, {3, "ブラウザ"}, {4, "メールソフト"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    FakePlatform platform;
    const Settings settings;
    platform.shell.openUrlAnswers = {false};
    EXPECT_FALSE(OpenWebLink(c.index, settings, platform.shell, platform.dialogs));
    EXPECT_EQ(platform.shell.openedUrls.size(), 1u);
    ASSERT_EQ(platform.dialogs.messages.size(), 1u);
    const MessageCall& message = platform.dialogs.messages[0];
    EXPECT_EQ(message.text.rfind("次のアドレスを開けませんでした。", 0), 0u) << message.text;
    EXPECT_NE(message.text.find(c.program), std::string::npos) << message.text;
    EXPECT_EQ(message.text.substr(message.text.find('\n') + 1), *WebLinkFor(c.index, settings));
    EXPECT_EQ(message.icon, MessageIcon::Warning);
  }
}

}  // namespace
}  // namespace tw
