/*
 * Tests how settings are saved to and read back from the settings file through WriteSettings,
 * ReadSettings and SettingsFileLines, down to the exact CP932 bytes with CR LF line ends. The
 * SettingsFileTest fixture gives each test its own empty temporary folder, and its helpers write
 * raw lines, read raw bytes or read the file into a fresh Settings. Digits makes the random digits
 * that pad the scrambled PIN predictable, so whole files can be compared byte for byte.
 * FullSettings fills fields with values other than the defaults for round trips. The other tests
 * pin reading rules, scrambling, the file mode and what is left behind when a write fails.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "base/settings/settings.h"
#include "base/text/cp932.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests out of each other's
    // files. remove_all clears whatever an earlier run that stopped early left behind.
    dir_ = fs::temp_directory_path() / ("tw_settings_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = SettingsFilePath(dir_);
  }
  void TearDown() override {
    // One test makes the folder read-only. Owner permissions have to come back first, or
    // remove_all could not delete the file inside it.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  // Writes the given lines (UTF-8) as CP932 with CR LF.
  void WriteLines(const std::vector<std::string>& lines) {
    // Binary mode writes the CR LF as given, with no newline translation, so the reader sees the
    // same bytes a saved file would hold.
    std::ofstream out(file_, std::ios::binary);
    for (const auto& l : lines) out << ToCp932(l) << "\r\n";
  }
  std::string Bytes() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Settings ReadBack() {
    Settings s;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that
    // return void. A failed read still returns whatever the reader left in s.
    EXPECT_TRUE(ReadSettings(file_, s));
    return s;
  }
  fs::path dir_;
  fs::path file_;
};

// Makes a RandomDigitSource that repeats the given digits in turn. With {7, 8, 9, 5} the calls
// return 7, 8, 9, 5, 7, and so on, and with {1} they always return 1.
RandomDigitSource Digits(std::vector<int> digits) {
  // The lambda is not mutable and may be copied when it is stored, so the position lives in shared
  // state that every copy advances together.
  auto next = std::make_shared<std::size_t>(0);
  return [digits, next] { return digits[(*next)++ % digits.size()]; };
}

Settings FullSettings() {
  Settings s;
  s.Folders = {"/pat/", "/odds/", "/home/u/保存/", "/bet/", "/vorn/"};
  s.Private = {"inet01", "12345678", "9876", "4321", "A-0001"};
  s.Waits = {7, 2, 18};
  s.PatType = 1;
  s.Kido = 1;
  s.PatEnd = 1;
  s.KsInfo = 1;
  s.WakOdds = 2;
  s.UmaOdds = 3;
  s.DenColor = 1;
  s.LiveOdds = 0;
  s.Money = "1000";
  s.DailyCap = 30000;
  s.RaceCap = 5000;
  std::int16_t v = -3;
  // Each position field, reached through its pointer to member, gets a different value (994, 1991,
  // 2988, and on), so a key read into the wrong field would fail the comparison.
  for (const auto& p : kPositionKeys) s.*(p.field) = v += 997;
  // Overwritten after the loop with the two ends of the int16 range, to check that both survive
  // writing and reading.
  s.frmZenLeft = -32768;
  s.frmZenTop = 32767;
  s.Web = {"http://jra.test:8080/index.html?a=1&b=2", "https://home.test/ホーム/", "mailto:help@home.test"};
  // The extent values are width, height, top and left, as the window-extent cases further down
  // show.
  s.windowExtents["frmUma"] = {14400, 9000, 0, 0};
  s.windowExtents["frmYosou"] = {9000, 4200, 6000, 7500};
  s.windowExtents["frmSeason"] = {0, 0, -300, 45};
  s.FairModel = 1;
  s.Gamma = 0.842;
  s.Delta = 0.5;
  s.Bankroll = 250000;
  s.KellyFraction = 0.5;
  return s;
}

TEST_F(SettingsFileTest, EveryFieldReadsBackIdentical) {
  const Settings original = FullSettings();
  // A second write with PatType 0 and a money value with a fraction checks that the other section
  // line and a non-integer amount also read back equal.
  ASSERT_TRUE(WriteSettings(file_, original, "Tarnwick for PAT98/95", "5.0.6").ok);
  EXPECT_EQ(ReadBack(), original);
  Settings withPatType0 = original;
  withPatType0.PatType = 0;
  withPatType0.Money = "250.5";
  ASSERT_TRUE(WriteSettings(file_, withPatType0, "Tarnwick for PAT v50", "5.0.6").ok);
  EXPECT_EQ(ReadBack(), withPatType0);
}

TEST_F(SettingsFileTest, WritesExactLinesInCp932WithCrLf) {
  Settings s;
  s.Folders[kPatDir] = "/pat/";
  s.Folders[kSaveDir] = "/保存/";
  s.Folders[kVorn] = "   ";
  s.PatNum() = "12345678";
  s.PassWord() = "1234";
  s.Money = "100";
  s.frmMainTop = 1200;
  s.frmMainLeft = -15;
  ASSERT_TRUE(WriteSettings(file_, s, "Tarnwick for PAT v50", "5.0.6", Digits({7, 8, 9, 5})).ok);
  // Built with PassWord=7295 as a placeholder, because the PIN form mixes random digits with the
  // PIN and is only filled in after it has been checked. PatNum 12345678 is stored scrambled as
  // 63814725. The blank Vorn folder is written empty, and LiveOdds is written as 1 by default.
  std::string expected =
      "Tarnwick for PAT v50\r\nVersion=5.0.6\r\n\r\n[JRA PAT for Windows v50]\r\nPatType=0\r\n\r\n"
      "[Dir Directory]\r\nPatDir=/pat/\r\nOddsDir=\r\nSaveDir=" +
      ToCp932("/保存/") +
      "\r\nPatBet=\r\nVorn=\r\n\r\n"
      "[Private]\r\nINET-ID=\r\nPatNum=63814725\r\nPassWord=7295\r\nP-ARS=\r\nA-PAT=\r\n\r\n"
      "[Option]\r\nWakOdds=0\r\nUmaOdds=0\r\nDenColor=0\r\nLiveOdds=1\r\n\r\n"
      "WaitStart=0\r\nWaitSend=0\r\nWaitIE=0\r\nKido=0\r\nPatEnd=0\r\nKsInfo=0\r\nMoney=100\r\n\r\n"
      "[Preview Window]\r\nfrmMainTop=1200\r\nfrmMainLeft=-15\r\n";
  // Position keys after the first two, which are the frmMain ones set above, are written with
  // value 0. The loop appends 0 straight onto each key string.
  for (std::size_t i = 2; i < kPositionKeys.size(); ++i) expected += std::string(kPositionKeys[i].key) + "0\r\n";
  // The History, Site and Web sections follow with their default values, in this order.
  expected += "\r\n[History]\r\nHistoryCapture=1\r\nAlertWinFall=20\r\nAlertShareRise=5\r\nAlertComboFall=30\r\n";
  expected +=
      "\r\n[Site]\r\nIpatScheme=https\r\nIpatHost=www.ipat.jra.go.jp\r\nIpatInfoScheme=https\r\n"
      "IpatInfoHost=www.ipat.jra.go.jp\r\nAPatScheme=https\r\nAPatHost=www.a-pat.jra.go.jp\r\n";
  expected +=
      "\r\n[Web]\r\nJraUrl=https://www.jra.go.jp/index.html\r\nHomePageUrl=https://tarnwick.example.org/\r\n"
      "SupportMail=mailto:support@tarnwick.example.org\r\n";
  // The PIN "1234" sits at positions 6, 1, 4, 3 between the random digits 7, 8, 9, 5.
  const std::string bytes = Bytes();
  const std::string pinLine = "PassWord=";
  const std::size_t at = bytes.find(pinLine);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.substr(at + pinLine.size(), 8), "72843915");
  // 13 is the length of "PassWord=7295". The random digits 7, 8, 9, 5 fill positions 0, 2, 5 and 7
  // of the 8-digit form.
  expected.replace(expected.find("PassWord=7295"), 13, "PassWord=72843915");
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ReadBack().PassWord(), "1234");
}

TEST_F(SettingsFileTest, SectionLineFollowsPatTypeAndIsLeftOutForOthers) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "[JRA PAT for Windows v50]"}, {1, "[JRA PAT for Win 98/95]"}, {2, "[JRA PAT for Win 95]"}, {3, ""}};
  for (const auto& [patType, section] : cases) {
    Settings s;
    s.PatType = static_cast<std::int16_t>(patType);
    auto lines = SettingsFileLines(s, "T", "5.0.6", Digits({1}));
    if (section.empty()) {
      EXPECT_EQ(lines.size(), 79u);  // with the [Site], [Web] and [History] sections
      EXPECT_EQ(lines[3], "PatType=3");
    } else {
      EXPECT_EQ(lines.size(), 80u);
      EXPECT_EQ(lines[3], section);
    }
  }
}

// When the file is absent, ReadSettings returns false and leaves the given Settings untouched. So
// Money stays empty and does not become the 100 that a file without a usable Money line produces.
TEST_F(SettingsFileTest, MissingFileChangesNothing) {
  Settings s = FullSettings();
  EXPECT_FALSE(ReadSettings(file_, s));
  EXPECT_EQ(s, FullSettings());
  Settings empty;
  EXPECT_FALSE(ReadSettings(file_, empty));
  EXPECT_EQ(empty.Money, "");
}

// Something that is there but cannot be read is told apart from a missing file, so that the
// caller never writes blank settings over it. (Root reads any file, so permissions are not among
// the cases: a folder, a link that loops and a pipe fail for every user.)
TEST_F(SettingsFileTest, UnreadableFileIsNotTakenForAMissingOne) {
  // Each make callback creates something at the settings path that exists but cannot be read as a
  // file.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The link points to its own file name, relative to the folder, so resolving it loops.
  const std::vector<Case> cases = {
      {"folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"looping link", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
      {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case created before making the next one.
    fs::remove_all(file_);
    c.make(file_);
    Settings s = FullSettings();
    SettingsReadResult read = ReadSettings(file_, s);
    EXPECT_EQ(read.status, SettingsReadStatus::Unreadable);
    EXPECT_FALSE(read);
    // The error message has to name the path so the user can find what is in the way.
    EXPECT_NE(read.error.find(file_.string()), std::string::npos) << read.error;
    EXPECT_EQ(s, FullSettings());
  }
  fs::remove_all(file_);
  Settings s;
  // Once the path is gone, the same call reports Missing. That is the distinction the cases above
  // rely on.
  EXPECT_EQ(ReadSettings(file_, s).status, SettingsReadStatus::Missing);
}

// An empty message means CP932 can hold the folder, including half-width katakana and a question
// mark. Each refused folder gets a message that quotes the folder and says that it holds
// characters that cannot be saved.
TEST(FolderStorable, FoldersCodePage932CannotHoldAreRefused) {
  EXPECT_EQ(FolderNotStorableMessage("/home/taro/競馬/"), "");
  EXPECT_EQ(FolderNotStorableMessage("/home/taro/ｵｯｽﾞ ?/"), "");
  for (const char* folder : {"/home/usér/", "/data/\xF0\x9F\x90\x8E/", "/bad/\xFF\xFE/"}) {
    SCOPED_TRACE(folder);
    const std::string message = FolderNotStorableMessage(folder);
    EXPECT_NE(message.find(folder), std::string::npos);
    EXPECT_NE(message.find("保存できない文字"), std::string::npos);
  }
}

TEST_F(SettingsFileTest, FirstLineIsNeverSearchedAndLastMatchWins) {
  WriteLines({"PatDir=C:\\X", "Kido=0", "x", "Kido=1", "OddsDir=/o"});
  Settings s = ReadBack();
  EXPECT_EQ(s.PatDir(), "");
  EXPECT_EQ(s.Kido, 1);
  EXPECT_EQ(s.OddsDir(), "/o/");
}

TEST_F(SettingsFileTest, WebLinksHaveDefaultsAndNeverSetOtherKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::array<std::string, 3> web;
    std::int16_t kido;
    std::string patDir;
  };
  // These are what each link reads as when its key is missing or blank.
  const std::array<std::string, 3> defaults{kDefaultWebLinks[0], kDefaultWebLinks[1], kDefaultWebLinks[2]};
  // In the last case, the key names inside the JraUrl query must not set Kido or PatDir. Kido
  // stays 0 and PatDir comes only from its own line, with the separator added.
  const std::vector<Case> cases = {
      {"no [Web] section", {"T", "Kido=1"}, defaults, 1, ""},
      {"blank values", {"T", "[Web]", "JraUrl=", "HomePageUrl=  ", "SupportMail="}, defaults, 0, ""},
      {"values are trimmed",
       {"T", "JraUrl= https://a.test/ ", "HomePageUrl=https://b.test/", "SupportMail=mailto:c@d.test"},
       {"https://a.test/", "https://b.test/", "mailto:c@d.test"},
       0,
       ""},
      // A query naming another key is part of the address only.
      {"query holding other keys",
       {"T", "Kido=0", "PatDir=/pat", "[Web]", "JraUrl=https://x.test/?Kido=1&PatDir=/evil"},
       {"https://x.test/?Kido=1&PatDir=/evil", defaults[1], defaults[2]},
       0,
       "/pat/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(c.lines);
    Settings s;
    s.Web = {"x", "y", "z"};
    s = ReadBack();
    EXPECT_EQ(s.Web, c.web);
    EXPECT_EQ(s.Kido, c.kido);
    EXPECT_EQ(s.PatDir(), c.patDir);
  }
}

// A link holding CR LF would split its line, and the second half would read as Kido=1. A link
// starting with a tab is also refused. Both are written as their defaults, while a plain link is
// written as given.
TEST_F(SettingsFileTest, AWebLinkThatWouldBreakItsLineIsWrittenAsTheDefault) {
  Settings s;
  s.Web = {"https://a.test/\r\nKido=1", "https://b.test/", "\tmailto:x@y.test"};
  const auto lines = SettingsFileLines(s, "T", "5.0.6", Digits({1}));
  // The Web section is expected to be the last four lines when no window extents are set, and this
  // guard keeps the indexing from the end in range.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "[Web]");
  EXPECT_EQ(lines[lines.size() - 3], std::string("JraUrl=") + kDefaultWebLinks[0]);
  EXPECT_EQ(lines[lines.size() - 2], "HomePageUrl=https://b.test/");
  EXPECT_EQ(lines[lines.size() - 1], std::string("SupportMail=") + kDefaultWebLinks[2]);
}

TEST_F(SettingsFileTest, OnlyTheFirst200LinesAreRead) {
  std::vector<std::string> lines(199, "filler");
  lines.push_back("Kido=1");    // line 200
  lines.push_back("PatEnd=1");  // line 201
  WriteLines(lines);
  Settings s = ReadBack();
  EXPECT_EQ(s.Kido, 1);
  EXPECT_EQ(s.PatEnd, 0);
}

TEST_F(SettingsFileTest, MoneyRule) {
  // Empty, zero, non-numeric and missing values all give 100. Spaces inside the number are ignored
  // (" 1 500" gives 1500), the value is kept in its shortest form (250.50 gives 250.5), and
  // reading stops at a comma (1,000 gives 1).
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Money=", "100"},      {"Money=0", "100"},       {"Money=abc", "100"},      {"x=1", "100"},
      {"Money=1000", "1000"}, {"Money= 1 500", "1500"}, {"Money=250.50", "250.5"}, {"Money=1,000", "1"}};
  for (const auto& [line, money] : cases) {
    WriteLines({"title", line});
    EXPECT_EQ(ReadBack().Money, money) << line;
  }
}

// The live-odds option is on for a file written before the key existed; a written value decides
// as any number does.
TEST_F(SettingsFileTest, LiveOddsIsOnUnlessTheFileTurnsItOff) {
  // A blank LiveOdds= reads as the number 0 and turns the option off. Without the key the option
  // reads as 1, even though s starts at 7, which shows the reader always sets it.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"title", "DenColor=1"}, 1}, {{"title", "LiveOdds=0"}, 0},
      {{"title", "LiveOdds=1"}, 1}, {{"title", "LiveOdds=1", "LiveOdds=0"}, 0},
      {{"title", "LiveOdds="}, 0},  {{"LiveOdds=0", "Kido=1"}, 1},  // the title line is never searched
  };
  for (const auto& [lines, expected] : cases) {
    WriteLines(lines);
    Settings s;
    s.LiveOdds = 7;
    ASSERT_TRUE(ReadSettings(file_, s));
    EXPECT_EQ(s.LiveOdds, expected) << lines.back();
  }
  Settings off;
  off.LiveOdds = 0;
  ASSERT_TRUE(WriteSettings(file_, off, "T", "5.0.6").ok);
  EXPECT_NE(Bytes().find("DenColor=0\r\nLiveOdds=0\r\n\r\n"), std::string::npos);
  EXPECT_EQ(ReadBack().LiveOdds, 0);
}

// The [Value] section: written only when a value differs from its default; a value that is missing,
// not a number or out of its range reads as the default.
TEST_F(SettingsFileTest, TheValueSectionOnlyWhenChangedAndDefaultsForUnusableValues) {
  // Default settings write no Value section. Changing only Bankroll writes all five keys, the
  // others with their defaults, at the end of the file.
  ASSERT_TRUE(WriteSettings(file_, Settings{}, "T", "5.0.6").ok);
  EXPECT_EQ(Bytes().find("[Value]"), std::string::npos);
  Settings kelly;
  kelly.Bankroll = 30000;
  ASSERT_TRUE(WriteSettings(file_, kelly, "T", "5.0.6").ok);
  EXPECT_NE(Bytes().find("\r\n\r\n[Value]\r\nFairModel=0\r\nGamma=0.81\r\nDelta=0.65\r\nBankroll=30000\r\n"
                         "KellyFraction=0.25\r\n"),
            std::string::npos);
  const Settings read = ReadBack();
  EXPECT_EQ(read.Bankroll, 30000);
  EXPECT_EQ(read.FairModel, 0);
  EXPECT_EQ(read.Gamma, kDefaultGamma);

  // FairModel 2, Delta 7, Bankroll -5 and KellyFraction 1.5 are out of range and Gamma is not a
  // number, so each reads as its default.
  WriteLines({"title", "[Value]", "FairModel=2", "Gamma=abc", "Delta=7", "Bankroll=-5", "KellyFraction=1.5"});
  const Settings bad = ReadBack();
  EXPECT_EQ(bad.FairModel, 0);
  EXPECT_EQ(bad.Gamma, kDefaultGamma);
  EXPECT_EQ(bad.Delta, kDefaultDelta);
  EXPECT_EQ(bad.Bankroll, 0);
  EXPECT_EQ(bad.KellyFraction, kDefaultKellyFraction);
  WriteLines({"title", "[Value]", "FairModel=1", "Gamma=0.7", "Delta=0.55", "Bankroll=100000", "KellyFraction=0.1"});
  const Settings good = ReadBack();
  EXPECT_EQ(good.FairModel, 1);
  EXPECT_EQ(good.Gamma, 0.7);
  EXPECT_EQ(good.Delta, 0.55);
  EXPECT_EQ(good.Bankroll, 100000);
  EXPECT_EQ(good.KellyFraction, 0.1);
}

// A wait field and a position field go through the same conversion. A leading space is skipped,
// halves round to even (2.5 gives 2, 3.5 gives 4), empty or non-numeric text gives 0, 99999 is
// clamped to 32767, and trailing text after 9.4 is dropped.
TEST_F(SettingsFileTest, NumbersRoundHalvesToEvenAsInt16) {
  const std::vector<std::pair<std::string, int>> cases = {{" 7", 7}, {"2.5", 2}, {"3.5", 4},       {"", 0},
                                                          {"x", 0},  {"-4", -4}, {"99999", 32767}, {"9.4abc", 9}};
  for (const auto& [value, expected] : cases) {
    WriteLines({"title", "WaitStart=" + value, "frmMainLeft=" + value});
    Settings s = ReadBack();
    EXPECT_EQ(s.WaitStart(), expected) << value;
    EXPECT_EQ(s.frmMainLeft, expected) << value;
  }
}

// A separator is added only when the value does not already end in one. "C:\PAT" gets a forward
// slash, a trailing backslash is kept, and an empty folder stays empty. The write afterwards
// stores the completed form.
TEST_F(SettingsFileTest, FoldersGetASeparatorAppendedWhenMissing) {
  WriteLines({"t", "PatDir=C:\\PAT", "OddsDir=/odds", "SaveDir=/save/", "PatBet=D:\\bet\\", "Vorn="});
  Settings s = ReadBack();
  EXPECT_EQ(s.PatDir(), "C:\\PAT/");
  EXPECT_EQ(s.OddsDir(), "/odds/");
  EXPECT_EQ(s.SaveDir(), "/save/");
  EXPECT_EQ(s.PatBet(), "D:\\bet\\");
  EXPECT_EQ(s.Vorn(), "");
  ASSERT_TRUE(WriteSettings(file_, s, "t", "5.0.6").ok);
  EXPECT_NE(Bytes().find("OddsDir=/odds/\r\n"), std::string::npos);
}

// Only an 8-character PatNum and a 4-character PassWord are scrambled. Other lengths are written
// as empty keys.
TEST_F(SettingsFileTest, ScrambledFieldsOfOtherLengths) {
  Settings s;
  s.PatNum() = "1234567";  // 7 characters: written empty
  s.PassWord() = "12345";  // 5 characters: written empty
  ASSERT_TRUE(WriteSettings(file_, s, "t", "5.0.6").ok);
  EXPECT_NE(Bytes().find("\r\nPatNum=\r\nPassWord=\r\n"), std::string::npos);
  Settings back = ReadBack();
  EXPECT_EQ(back.PatNum(), "");
  EXPECT_EQ(back.PassWord(), "");
  // Stored values of other lengths are used as they stand.
  WriteLines({"t", "PatNum=123", "PassWord=12"});
  back = ReadBack();
  EXPECT_EQ(back.PatNum(), "123");
  EXPECT_EQ(back.PassWord(), "12");
}

// Full-width digits and letters count as their half-width forms, and surrounding spaces are
// trimmed before the length check, so 9 digits give an empty result.
TEST(SettingsScramble, CountsHalfWidthCharactersAfterTrimming) {
  EXPECT_EQ(ScramblePatNum("１２３４５６７８"), "63814725");
  EXPECT_EQ(ScramblePatNum(" 12345678 "), "63814725");
  EXPECT_EQ(UnscramblePatNum("63814725"), "12345678");
  EXPECT_EQ(ScramblePatNum("123456789"), "");
  EXPECT_EQ(UnscramblePassWord(ScramblePassWord("ＡＢ１２", DefaultRandomDigits())), "AB12");
  const std::string form = ScramblePassWord("abcd", DefaultRandomDigits());
  ASSERT_EQ(form.size(), 8u);
  for (int i : {0, 2, 5, 7}) EXPECT_TRUE(form[i] >= '1' && form[i] <= '9') << form;
  // The clear PIN never appears as it is.
  EXPECT_EQ(form.find("abcd"), std::string::npos);
}

// 0600 means only the owner can read and write the file.
TEST_F(SettingsFileTest, WrittenFileIsOwnerOnly) {
  ASSERT_TRUE(WriteSettings(file_, FullSettings(), "t", "5.0.6").ok);
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  // Root can create files in a read-only folder, so the failure this test needs would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  ASSERT_TRUE(WriteSettings(file_, FullSettings(), "t", "5.0.6").ok);
  const std::string before = Bytes();
  // With no write permission on the folder, no new file can be created there. The write fails, the
  // old bytes stay, and the folder still holds only the one file.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  Settings changed = FullSettings();
  changed.Kido = 0;
  SettingsWriteResult result = WriteSettings(file_, changed, "t", "5.0.6");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("Tarnwick.ini"), std::string::npos);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, FailedWriteOfTheContentsKeepsTheOldFileAndNoTemp) {
  ASSERT_TRUE(WriteSettings(file_, FullSettings(), "t", "5.0.6").ok);
  const std::string before = Bytes();
  // A file size limit smaller than the file makes the write fail (as a full disk would), also for root.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the file size limit sends SIGXFSZ, which would end the process. With the signal
  // ignored, the write fails with an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 64 bytes is smaller than the settings file, so writing the new contents fails partway.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Settings changed = FullSettings();
  changed.Kido = 0;
  // Both the limit and the handler are restored right after the call, before any check that might
  // write.
  SettingsWriteResult result = WriteSettings(file_, changed, "t", "5.0.6");
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("Tarnwick.ini"), std::string::npos);
  EXPECT_EQ(Bytes(), before);
  // A count of 1 means only the old file is left, with no partly written file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, FailedRenameIsReportedAndKeepsTheOldFileAndNoTemp) {
  // A folder in the file's place cannot be replaced by a file: the write fails at the rename,
  // which works for root too.
  fs::create_directories(file_ / "inside");
  // The folder has a child, so the finished contents cannot be renamed over it. The count of 1
  // afterwards is the folder itself.
  SettingsWriteResult result = WriteSettings(file_, FullSettings(), "t", "5.0.6");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(fs::is_directory(file_ / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, WriteIntoMissingFolderFails) {
  // The parent folder does not exist, so nothing can be created there.
  SettingsWriteResult result = WriteSettings(dir_ / "missing" / "Tarnwick.ini", FullSettings(), "t", "5.0.6");
  EXPECT_FALSE(result.ok);
}

TEST_F(SettingsFileTest, SiteSettingsHaveHttpsDefaultsAndRoundTrip) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::array<std::string, 3> schemes;
    std::array<std::string, 3> hosts;
  };
  const std::array<std::string, 3> https{"https", "https", "https"};
  const std::array<std::string, 3> hosts{kDefaultSiteHosts[0], kDefaultSiteHosts[1], kDefaultSiteHosts[2]};
  // Blank values fall back to the defaults. Each site's scheme and host are read on their own, so
  // only the first scheme becomes http, and the hosts are trimmed.
  const std::vector<Case> cases = {
      {"no [Site] section", {"T", "Kido=1"}, https, hosts},
      {"blank values", {"T", "[Site]", "IpatScheme= ", "IpatHost=", "APatHost=  "}, https, hosts},
      {"each site its own",
       {"T", "[Site]", "IpatScheme=http", "IpatHost= 127.0.0.1:8080 ", "IpatInfoHost=info.test", "APatHost=a.test"},
       {"http", "https", "https"},
       {"127.0.0.1:8080", "info.test", "a.test"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(c.lines);
    const Settings s = ReadBack();
    EXPECT_EQ(s.SiteSchemes, c.schemes);
    EXPECT_EQ(s.SiteHosts, c.hosts);
  }
  // Written and read again; a value that would read as another key is written as the default.
  Settings s;
  s.SiteSchemes = {"http", "https", "https"};
  // The second host holds CR LF and the third holds an equals sign, so both are written as the
  // default host. Neither Kido nor PatDir picks up the text hidden in them.
  s.SiteHosts = {"127.0.0.1:9000", "x.test\r\nKido=1", "a.test=PatDir=/evil"};
  ASSERT_TRUE(WriteSettings(file_, s, "T", "5.0.6", Digits({1})).ok);
  const Settings back = ReadBack();
  EXPECT_EQ(back.SiteSchemes, s.SiteSchemes);
  EXPECT_EQ(back.SiteHosts, (std::array<std::string, 3>{"127.0.0.1:9000", kDefaultSiteHosts[1], kDefaultSiteHosts[2]}));
  EXPECT_EQ(back.Kido, 0);
  EXPECT_EQ(back.PatDir(), "");
}

TEST_F(SettingsFileTest, WindowExtentsAreKeptOnlyWhereTheUserLeftOne) {
  // A file from before window sizes: no extents, and nothing written for them either.
  WriteLines({"T", "[Preview Window]", "frmDenTop=1500", "frmDenLeft=3000"});
  // A file written before window sizes existed reads with no extents. Writing it back adds no
  // Window Size section.
  Settings old = ReadBack();
  EXPECT_TRUE(old.windowExtents.empty());
  EXPECT_EQ(old.frmDenTop, 1500);
  ASSERT_TRUE(WriteSettings(file_, old, "T", "5.0.6", Digits({1})).ok);
  EXPECT_EQ(Bytes().find("[Window Size]"), std::string::npos);

  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::map<std::string, WindowExtent> extents;
  };
  // frmDen has position keys of its own, so frmDenTop goes to its position field and only the
  // width and height form its extent. frmYosou has none, so its top and left are kept in the
  // extent. A negative width becomes 0, an oversized height is clamped to 1000000, and unknown
  // window names are dropped.
  const std::vector<Case> cases = {
      {"a size",
       {"T", "[Window Size]", "frmWideWidth=27000", "frmWideHeight=6300"},
       {{"frmWide", {27000, 6300, 0, 0}}}},
      // A window with position keys of its own takes no place from this section.
      {"a place beside a position key",
       {"T", "frmDenTop=90", "frmDenWidth=100", "frmDenHeight=200"},
       {{"frmDen", {100, 200, 0, 0}}}},
      {"the place of a window without position keys",
       {"T", "frmYosouTop=600", "frmYosouLeft=-30"},
       {{"frmYosou", {0, 0, 600, -30}}}},
      {"negative and absurd sizes",
       {"T", "frmSeiWidth=-5", "frmSeiHeight=99999999999"},
       {{"frmSei", {0, 1000000, 0, 0}}}},
      {"unknown windows", {"T", "frmOtherWidth=100", "frmOtherHeight=100"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(c.lines);
    EXPECT_EQ(ReadBack().windowExtents, c.extents);
  }

  // Written in the list's order after the other sections, and read back as written.
  Settings s;
  s.windowExtents["frmYosou"] = {9000, 4200, 6000, 7500};
  s.windowExtents["frmMain"] = {8000, 5000, 0, 0};
  s.windowExtents["frmKisi"] = {};  // nothing kept: no lines
  // The last seven lines are the Window Size section. An extent that is all zero, like frmKisi,
  // produces no lines.
  const std::vector<std::string> lines = SettingsFileLines(s, "T", "5.0.6", Digits({1}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()),
            (std::vector<std::string>{"[Window Size]", "frmMainWidth=8000", "frmMainHeight=5000", "frmYosouWidth=9000",
                                      "frmYosouHeight=4200", "frmYosouTop=6000", "frmYosouLeft=7500"}));
  ASSERT_TRUE(WriteSettings(file_, s, "T", "5.0.6", Digits({1})).ok);
  // Reading creates no entry for a window with no lines, so frmKisi is removed before the maps are
  // compared.
  s.windowExtents.erase("frmKisi");
  EXPECT_EQ(ReadBack().windowExtents, s.windowExtents);
}

}  // namespace
}  // namespace tw
