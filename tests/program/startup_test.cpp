#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "automation/pat_driver/pat_driver_fake.h"
#include "base/text/cp932.h"
#include "platform/fake/fake_platform.h"
#include "program/startup.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("tw_startup_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    state_.programFolder = home_;
    platform_.clock.Set(2024, 5, 12, 12);
    services_.patDrivers = FakePatDriverMakers(drivers_);
    services_.LoadMeetings = [this](AppState&, int ksInfo) {
      calls_.push_back("LoadMeetings(" + std::to_string(ksInfo) + ")");
    };
    services_.ShowMainWindow = [this](AppState& s) { calls_.push_back("Show:" + s.mainWindow.caption); };
  }
  void TearDown() override { fs::remove_all(home_); }
  void WriteIni(const std::vector<std::string>& lines) {
    fs::create_directories(home_);
    std::ofstream out(SettingsFilePath(home_), std::ios::binary);
    for (const auto& l : lines) out << ToCp932(l) << "\r\n";
  }

  fs::path home_;
  FakePlatform platform_;
  std::shared_ptr<FakePatDriverLog> drivers_ = std::make_shared<FakePatDriverLog>();
  std::vector<std::string> calls_;
  AppState state_;
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
};

TEST(AppTitle, ByPatType) {
  EXPECT_EQ(AppTitleFor(0), "Tarnwick for PAT v50");
  EXPECT_EQ(AppTitleFor(1), "Tarnwick for PAT98/95");
  EXPECT_EQ(AppTitleFor(2), "Tarnwick for PAT95");
  EXPECT_EQ(AppTitleFor(3), "Tarnwick for PAT");
  EXPECT_EQ(AppTitleFor(-1), "Tarnwick for PAT");
}

TEST(ProgramFolder, FromEnvironment) {
  EXPECT_EQ(ProgramFolderFrom("/x/home", "/home/u"), fs::path("/x/home"));
  EXPECT_EQ(ProgramFolderFrom("", "/home/u"), fs::path("/home/u/.local/share/tarnwick"));
  EXPECT_EQ(ProgramFolderFrom(nullptr, "/home/u"), fs::path("/home/u/.local/share/tarnwick"));
}

TEST(StatusPanels, TextsWidthsAndAlignment) {
  EXPECT_EQ(StatusPanelWidths(), (std::array<int, 4>{1300, 800, 2400, 2400}));
  EXPECT_EQ(StatusDateText(5, 12, 0), "5月12日 (日)");
  EXPECT_EQ(StatusDateText(12, 1, 6), "12月1日 (土)");
  EXPECT_EQ(StatusDateText(1, 9, 3), "1月9日 (水)");
  auto panels = BuildStatusPanels("5月12日 (日)", "5.0.6");
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0], (StatusPanel{"5月12日 (日)", 1300, PanelAlignment::Centre, PanelBevel::Inset}));
  EXPECT_EQ(panels[1], (StatusPanel{"ver 5.0.6", 800, PanelAlignment::Centre, PanelBevel::Raised}));
  EXPECT_EQ(panels[2], (StatusPanel{"合計BET", 2400, PanelAlignment::Right, PanelBevel::Inset}));
  EXPECT_EQ(panels[3], (StatusPanel{"合計金額", 2400, PanelAlignment::Right, PanelBevel::Inset}));
}

TEST(Combo2, Items) {
  EXPECT_EQ(Combo2Items(), (std::vector<std::string>{"発走", "１ ", "２ ", "３ ", "４ ", "５ ", "６ ", "７ ", "８ ",
                                                     "９ ", "１０", "１１", "１２"}));
}

TEST(PatDriverFactory, ByPatType) {
  auto log = std::make_shared<FakePatDriverLog>();
  auto makers = FakePatDriverMakers(log);
  CreatePatDriver(makers, 0)->StartPat(PatStart::AtProgramStart);
  CreatePatDriver(makers, 1)->ClosePat();
  CreatePatDriver(makers, 2)->StartPat(PatStart::Plain);
  EXPECT_EQ(CreatePatDriver(makers, 3), nullptr);
  EXPECT_EQ(CreatePatDriver(makers, -1), nullptr);
  EXPECT_EQ(CreatePatDriver(PatDriverMakers{}, 0), nullptr);
  EXPECT_EQ(log->calls,
            (std::vector<std::string>{"PAT50.StartPat(AtProgramStart)", "PAT98.ClosePat", "PAT95.StartPat(Plain)"}));
}

TEST_F(StartupTest, WithoutSettingsFile) {
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  EXPECT_TRUE(fs::is_directory(home_ / "Txt"));
  EXPECT_FALSE(fs::exists(SettingsFilePath(home_)));
  EXPECT_EQ(state_.AppTitle, "Tarnwick for PAT v50");
  EXPECT_EQ(state_.VersionText, "5.0.6");
  EXPECT_EQ(state_.settings, Settings{});
  const MainWindowState& w = state_.mainWindow;
  EXPECT_EQ(w.caption, "Tarnwick for PAT v50");
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(w.combo1Items, (std::vector<std::string>{"開催馬場"}));
  EXPECT_EQ(w.combo2Items, Combo2Items());
  EXPECT_EQ(w.combo2Index, 0);
  ASSERT_EQ(w.statusPanels.size(), 4u);
  EXPECT_EQ(w.statusPanels[0].text, StatusDateText(platform_.clock.Now()));
  EXPECT_EQ(w.statusPanels[1].text, "ver 5.0.6");
  EXPECT_EQ(calls_, (std::vector<std::string>{"Show:Tarnwick for PAT v50", "LoadMeetings(0)"}));
  EXPECT_TRUE(drivers_->calls.empty());  // Kido 0: the PAT software is not started
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  EXPECT_GE(platform_.clock.processEventsCount, 1);
}

// First start: no settings file and a demo day at hand. Yes prepares the program folder on a copy
// of the day and start-up reads the new settings; No starts on blank settings and writes nothing.
TEST_F(StartupTest, FirstStartOffersTheDemoDay) {
  const fs::path demo = fs::path(TW_SOURCE_DIR) / "data" / "demo";
  for (const MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
    SCOPED_TRACE(answer == MessageResult::Yes ? "yes" : "no");
    fs::remove_all(home_);
    FakePlatform platform;
    platform.clock.Set(2024, 5, 12, 12);
    AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
    std::vector<std::string> meetings;
    services.LoadMeetings = [&](AppState&, int ksInfo) { meetings.push_back(std::to_string(ksInfo)); };
    AppState state;
    state.programFolder = home_;
    state.demoFolder = demo;
    platform.dialogs.messageAnswers.push_back(answer);

    ASSERT_EQ(Main(state, services), StartResult::Running);
    ASSERT_EQ(platform.dialogs.messages.size(), 1u);
    EXPECT_EQ(platform.dialogs.messages[0].text, kOpenDemoDayQuestion);
    EXPECT_EQ(platform.dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(platform.dialogs.messages[0].buttons, MessageButtons::YesNo);
    const std::string pat = (home_ / "pat").string() + "/";
    if (answer == MessageResult::Yes) {
      EXPECT_TRUE(fs::exists(SettingsFilePath(home_)));
      EXPECT_EQ(ReadAll(home_ / "pat" / "De-571.jra"), ReadAll(demo / "De-571.jra"));
      EXPECT_EQ(state.settings.PatDir(), pat);
      EXPECT_EQ(state.PatDir, pat);
      EXPECT_EQ(state.OddsDir, pat);
      EXPECT_EQ(state.settings.KsInfo, 1);
      EXPECT_EQ(meetings, (std::vector<std::string>{"1"}));  // the meeting list is built from the copied day
    } else {
      EXPECT_FALSE(fs::exists(SettingsFilePath(home_)));
      EXPECT_FALSE(fs::exists(home_ / "pat"));
      EXPECT_EQ(state.settings, Settings{});
      EXPECT_EQ(meetings, (std::vector<std::string>{"0"}));
    }
  }
}

TEST_F(StartupTest, NoDemoDayQuestionWhenSettingsExistOrThereIsNoDemoDay) {
  const fs::path demo = fs::path(TW_SOURCE_DIR) / "data" / "demo";
  struct Case {
    const char* name;
    bool settingsFile;
    fs::path demoFolder;
  };
  const std::vector<Case> cases = {
      {"settings file present", true, demo},
      {"no demo day", false, {}},
      {"demo folder missing", false, home_ / "no-such-demo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home_);
    if (c.settingsFile) WriteIni({"[Folder]", "PatDir=/mine/"});
    FakePlatform platform;
    AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
    AppState state;
    state.programFolder = home_;
    state.demoFolder = c.demoFolder;
    ASSERT_EQ(Main(state, services), StartResult::Running);
    EXPECT_TRUE(platform.dialogs.messages.empty());
    EXPECT_FALSE(fs::exists(home_ / "pat"));
    EXPECT_EQ(fs::exists(SettingsFilePath(home_)), c.settingsFile);
  }
}

TEST_F(StartupTest, DemoDayThatCannotBePreparedIsReportedAndStartUpGoesOn) {
  // pat/ is a link to somewhere else: the copy refuses to write through it.
  fs::create_directories(home_ / "elsewhere");
  fs::create_directory_symlink(home_ / "elsewhere", home_ / "pat");
  state_.demoFolder = fs::path(TW_SOURCE_DIR) / "data" / "demo";
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  const std::vector<std::string> texts = platform_.dialogs.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], kOpenDemoDayQuestion);
  EXPECT_EQ(texts[1].rfind(kDemoDayFailedMessage, 0), 0u) << texts[1];
  EXPECT_NE(texts[1].find("link"), std::string::npos) << texts[1];
  EXPECT_TRUE(fs::is_empty(home_ / "elsewhere"));
  EXPECT_FALSE(fs::exists(SettingsFilePath(home_)));
  EXPECT_TRUE(state_.mainWindow.visible);
}

TEST_F(StartupTest, ReadsSettingsAndStartsThePatSoftwareByPatType) {
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {{0, {"PAT50.StartPat(AtProgramStart)"}},
                                                                       {1, {"PAT98.StartPat(AtProgramStart)"}},
                                                                       {2, {"PAT95.StartPat(AtProgramStart)"}},
                                                                       {7, {}}};
  for (const auto& [patType, expected] : cases) {
    drivers_->calls.clear();
    calls_.clear();
    state_ = AppState{};
    state_.programFolder = home_;
    WriteIni({"t", "PatType=" + std::to_string(patType), "Kido=1", "KsInfo=1", "PatDir=/pat", "OddsDir=/odds/",
              "SaveDir=/save", "frmMainTop=300", "frmMainLeft=450"});
    ASSERT_EQ(Main(state_, services_), StartResult::Running);
    EXPECT_EQ(drivers_->calls, expected) << patType;
    EXPECT_EQ(state_.AppTitle, AppTitleFor(patType));
    EXPECT_EQ(state_.PatDir, "/pat/");
    EXPECT_EQ(state_.OddsDir, "/odds/");
    EXPECT_EQ(state_.SaveDir, "/save/");
    EXPECT_EQ(state_.mainWindow.topTwips, 300);
    EXPECT_EQ(state_.mainWindow.leftTwips, 450);
    EXPECT_EQ(calls_.back(), "LoadMeetings(1)");
    state_.instanceLock.reset();
  }
}

TEST_F(StartupTest, FailingLaterStepsDoNotStopStartUp) {
  services_.LoadMeetings = [](AppState&, int) { throw std::runtime_error("no meetings"); };
  WriteIni({"t", "Kido=1"});
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  EXPECT_EQ(drivers_->calls, (std::vector<std::string>{"PAT50.StartPat(AtProgramStart)"}));
}

TEST_F(StartupTest, SecondStartInTheSameFolderIsRefusedBeforeReadingAnything) {
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  FakePlatform other;
  AppState second;
  second.programFolder = home_;
  WriteIni({"t", "Kido=1"});
  AppServices otherServices{other.dialogs, other.clock, other.help, FakePatDriverMakers(drivers_), {}, {}};
  EXPECT_EQ(Main(second, otherServices), StartResult::AlreadyRunning);
  ASSERT_EQ(other.dialogs.messages.size(), 1u);
  EXPECT_EQ(other.dialogs.messages[0].text, "実行されています");
  EXPECT_EQ(other.dialogs.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(second.settings, Settings{});
  EXPECT_TRUE(drivers_->calls.empty());
  state_.instanceLock.reset();  // the first one ends: a new start works
  AppState third;
  third.programFolder = home_;
  EXPECT_EQ(Main(third, otherServices), StartResult::Running);
}

TEST_F(StartupTest, UnusableProgramFolderStillStartsAndReportsTheFailedWriteAtTheEnd) {
  fs::create_directories(home_);
  std::ofstream(home_ / "file") << "not a folder";
  state_.programFolder = home_ / "file" / "home";
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  EXPECT_TRUE(state_.instanceLock.has_value());  // the per-user lock guards it
  EXPECT_EQ(state_.AppTitle, "Tarnwick for PAT v50");
  EXPECT_TRUE(platform_.dialogs.messages.empty());
  EXPECT_FALSE(EndProcess(state_, services_).ok);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Warning);
}

// The lock file in the folder cannot be taken for a reason other than another copy (here it is
// a folder; a read-only program folder is the common case): a second copy is still refused.
TEST_F(StartupTest, ALockFileThatCannotBeOpenedStillKeepsASecondCopyOut) {
  fs::create_directories(home_ / InstanceLock::kFileName);
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  FakePlatform other;
  AppState second;
  second.programFolder = home_ / "." / "";  // the same folder, named another way
  AppServices otherServices{other.dialogs, other.clock, other.help, FakePatDriverMakers(drivers_), {}, {}};
  EXPECT_EQ(Main(second, otherServices), StartResult::AlreadyRunning);
  EXPECT_EQ(other.dialogs.MessageTexts(), std::vector<std::string>{kAlreadyRunningMessage});
  state_.instanceLock.reset();
  AppState third;
  third.programFolder = home_;
  EXPECT_EQ(Main(third, otherServices), StartResult::Running);
}

// No lock can be taken at all: the start says so and reads nothing.
TEST_F(StartupTest, WithoutAnyLockTheProgramSaysSoAndDoesNotStart) {
  const fs::path runtime = home_.string() + "_runtime";
  fs::create_directories(runtime);
  std::ofstream(runtime / ("tarnwick-" + std::to_string(::geteuid()))) << "not a folder";
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  fs::create_directories(home_ / InstanceLock::kFileName);
  WriteIni({"t", "Kido=1"});
  const StartResult result = Main(state_, services_);
  if (saved)
    ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(runtime);
  EXPECT_EQ(result, StartResult::LockUnavailable);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].text.rfind(kLockUnavailableMessage, 0), 0u);
  EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(state_.settings, Settings{});
  EXPECT_TRUE(drivers_->calls.empty());
}

TEST_F(StartupTest, SettingsFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
  // A folder where the settings file belongs: the program says so at start and leaves it alone.
  fs::create_directories(SettingsFilePath(home_) / "inside");
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Warning);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("設定ファイルを読み込めませんでした"), std::string::npos);
  EXPECT_NE(platform_.dialogs.messages[0].text.find(SettingsFilePath(home_).string()), std::string::npos);
  EXPECT_FALSE(state_.settingsWritable);
  EXPECT_EQ(state_.AppTitle, "Tarnwick for PAT v50");

  state_.settings.Money = "700";
  EXPECT_FALSE(EndProcess(state_, services_).ok);
  EXPECT_EQ(platform_.dialogs.messages.size(), 1u);  // told once, at start
  EXPECT_TRUE(fs::is_directory(SettingsFilePath(home_) / "inside"));
  EXPECT_FALSE(SaveSettings(state_).ok);
}

TEST_F(StartupTest, LinkedSettingsFileThatCannotBeOpenedKeepsItsTarget) {
  fs::create_directories(home_);
  fs::create_symlink("Tarnwick.ini", SettingsFilePath(home_));  // loops
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  EXPECT_FALSE(state_.settingsWritable);
  EndProcess(state_, services_);
  EXPECT_TRUE(fs::is_symlink(SettingsFilePath(home_)));
}

TEST_F(StartupTest, EndStoresPositionWritesSettingsClosesHelpAndPat) {
  WriteIni({"t", "PatEnd=1", "PatType=1", "frmMainTop=100", "frmMainLeft=200", "Money=500"});
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  state_.mainWindow.topTwips = 1500;
  state_.mainWindow.leftTwips = -30;
  EXPECT_TRUE(EndProcess(state_, services_).ok);
  EXPECT_EQ(state_.settings.frmMainTop, 1500);
  EXPECT_EQ(state_.settings.frmMainLeft, 0);
  EXPECT_EQ(platform_.help.calls, (std::vector<std::string>{"Close"}));
  EXPECT_EQ(drivers_->calls, (std::vector<std::string>{"PAT98.ClosePat"}));
  Settings back;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(home_), back));
  EXPECT_EQ(back, state_.settings);
  EXPECT_EQ(back.Money, "500");
  EXPECT_EQ(ReadAll(SettingsFilePath(home_)).substr(0, 23), "Tarnwick for PAT98/95\r\n");
}

TEST_F(StartupTest, PositionRule) {
  struct Case {
    WindowShowState state;
    int top, left;
    int storedTop, storedLeft;
  };
  const std::vector<Case> cases = {
      {WindowShowState::Normal, 900, 1200, 900, 1200},  {WindowShowState::Normal, 0, -5, 0, 0},
      {WindowShowState::Normal, -900, 40000, 0, 32767}, {WindowShowState::Maximized, 10, 20, 111, 222},
      {WindowShowState::Minimized, 10, 20, 111, 222},
  };
  for (const auto& c : cases) {
    AppState s;
    s.settings.frmMainTop = 111;
    s.settings.frmMainLeft = 222;
    s.mainWindow.state = c.state;
    s.mainWindow.topTwips = c.top;
    s.mainWindow.leftTwips = c.left;
    StoreMainWindowPosition(s);
    EXPECT_EQ(s.settings.frmMainTop, c.storedTop);
    EXPECT_EQ(s.settings.frmMainLeft, c.storedLeft);
  }
}

TEST_F(StartupTest, OtherPatTypeNeitherStartsNorClosesThePatSoftware) {
  WriteIni({"t", "PatType=5", "Kido=1", "PatEnd=1"});
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  EXPECT_EQ(state_.AppTitle, "Tarnwick for PAT");
  EndProcess(state_, services_);
  EXPECT_TRUE(drivers_->calls.empty());
}

TEST_F(StartupTest, FailedSettingsWriteAtTheEndIsShown) {
  ASSERT_EQ(Main(state_, services_), StartResult::Running);
  fs::create_directories(SettingsFilePath(home_) / "blocked");  // a folder where the file should go
  EXPECT_FALSE(EndProcess(state_, services_).ok);
  ASSERT_EQ(platform_.dialogs.messages.size(), 1u);
  EXPECT_EQ(platform_.dialogs.messages[0].icon, MessageIcon::Warning);
  EXPECT_NE(platform_.dialogs.messages[0].text.find("Tarnwick.ini"), std::string::npos);
}

// Two real processes: the first holds the program folder; the second is refused, shows the
// message and leaves the first one's settings file untouched.
class TwoProcessTest : public StartupTest {};

struct Child {
  pid_t pid = -1;
  FILE* toChild = nullptr;
  FILE* fromChild = nullptr;
};

Child Spawn(const fs::path& home) {
  int in[2], out[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    ::execl(TW_LOCK_HOLDER, TW_LOCK_HOLDER, home.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  child.toChild = ::fdopen(in[1], "w");
  child.fromChild = ::fdopen(out[0], "r");
  return child;
}

std::string ReadLine(FILE* f) {
  char buf[512];
  if (!std::fgets(buf, sizeof buf, f)) return {};
  std::string s = buf;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

int Wait(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  if (child.toChild) std::fclose(child.toChild);
  if (child.fromChild) std::fclose(child.fromChild);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TwoProcessTest, SecondProcessIsRefusedAndDoesNotRewriteTheSettings) {
  WriteIni({"Tarnwick for PAT v50", "frmMainTop=45", "Money=700", "OddsDir=/odds/"});
  const std::string before = ReadAll(SettingsFilePath(home_));
  struct stat beforeStat {};
  ASSERT_EQ(::stat(SettingsFilePath(home_).c_str(), &beforeStat), 0);

  Child first = Spawn(home_);
  ASSERT_EQ(ReadLine(first.fromChild), "started");

  Child second = Spawn(home_);
  EXPECT_EQ(ReadLine(second.fromChild), "message:実行されています");
  EXPECT_EQ(ReadLine(second.fromChild), "refused");
  EXPECT_EQ(Wait(second), 3);

  struct stat afterStat {};
  ASSERT_EQ(::stat(SettingsFilePath(home_).c_str(), &afterStat), 0);
  EXPECT_EQ(ReadAll(SettingsFilePath(home_)), before);
  EXPECT_EQ(afterStat.st_ino, beforeStat.st_ino);  // not replaced either

  std::fputs("end\n", first.toChild);
  std::fflush(first.toChild);
  EXPECT_EQ(ReadLine(first.fromChild), "ended");
  EXPECT_EQ(Wait(first), 0);
  // The first one wrote its settings at its end; the values it read are kept.
  Settings back;
  ASSERT_TRUE(ReadSettings(SettingsFilePath(home_), back));
  EXPECT_EQ(back.frmMainTop, 45);
  EXPECT_EQ(back.Money, "700");
  EXPECT_NE(ReadAll(SettingsFilePath(home_)), before);

  // With the first one gone, a new process starts.
  Child third = Spawn(home_);
  EXPECT_EQ(ReadLine(third.fromChild), "started");
  std::fputs("end\n", third.toChild);
  std::fflush(third.toChild);
  EXPECT_EQ(ReadLine(third.fromChild), "ended");
  EXPECT_EQ(Wait(third), 0);
}

}  // namespace
}  // namespace tw
