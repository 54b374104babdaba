// frmSet, the settings dialog, as a headless window with scripted message boxes and folder browser.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "windows/settings_dialog/settings_dialog_model.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr const char* kNotStorable = "/tmp/馬🐎";  // the horse emoji has no code page 932 form

class SettingsDialogModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_frmset_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    state_.programFolder = dir_ / "home";
    state_.AppTitle = "Tarnwick for PAT v50";
    state_.VersionText = "5.0.6";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A folder below the test folder, as the dialog shows folders (ending in a separator).
  std::string Folder(const std::string& name) const { return (dir_ / name).string() + "/"; }
  void Make(const std::string& name) const { fs::create_directories(dir_ / name); }
  bool SettingsFileExists() const { return fs::exists(state_.SettingsFile()); }
  Settings ReadBack() const {
    Settings read;
    EXPECT_TRUE(ReadSettings(state_.SettingsFile(), read));
    return read;
  }

  fs::path dir_;
  AppState state_;
  FakeDialogs dialogs_;
};

TEST_F(SettingsDialogModelTest, OpensWithTheCaptionsListsAndStoredValues) {
  Settings& s = state_.settings;
  s.PatDir() = "/pat/";
  s.Vorn() = "/vorn/";
  s.SaveDir() = "   ";  // only blanks: suggested like an empty folder
  s.Private = {"inet", "12345678", "1234", "pars", "apat"};
  s.PatType = 2;
  s.DenColor = 1;
  s.Kido = 0;
  s.PatEnd = 1;
  s.KsInfo = 1;
  s.LiveOdds = 0;
  s.Waits = {3, 9, 18};
  s.Web[kWebHomePage] = "https://keiba.example.jp/";

  SettingsDialogModel frm(state_, dialogs_);
  const SettingsDialogContent& m = frm.Model();
  EXPECT_EQ(m.caption, "フォルダ設定");
  EXPECT_EQ(TwipsToPixels(m.kWidthTwips), 409);
  EXPECT_EQ(m.tabs, (std::array<std::string, 6>{"PATﾌｫﾙﾀﾞ", "BETﾌｫﾙﾀﾞ", "ｵﾌﾟｼｮﾝ", "ﾘﾝｸ", "履歴", "期待値"}));
  EXPECT_EQ(m.currentTab, kPatFolderTab);
  EXPECT_EQ(m.okCaption, "OK");
  EXPECT_EQ(m.cancelCaption, "ｷｬﾝｾﾙ");
  EXPECT_EQ(m.browseCaption, "参照");

  const std::string home = state_.programFolder.string();
  const std::array<std::tuple<std::string, int, std::string>, 5> folders = {{
      {"PAT", kPatFolderTab, "/pat/"},
      {"PATオッズ", kPatFolderTab, home + "/"},
      {"PATオッズ保存先", kPatFolderTab, home + "/"},
      {"買目ファイル送出先", kBetFolderTab, home + "/"},
      {"VORNテキスト保存先", kBetFolderTab, "/vorn/"},
  }};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(m.folders[row].frameCaption, std::get<0>(folders[row])) << row;
    EXPECT_EQ(m.folders[row].tab, std::get<1>(folders[row])) << row;
    EXPECT_EQ(m.folders[row].text, std::get<2>(folders[row])) << row;
  }

  const std::array<const char*, 9> frames = {
      "INET-ID", "加入者番号       暗証番号", "P-ARS             A-PAT",    "PAT 種類",      "出馬表 馬番/馬名 枠色",
      "PAT連動", "オッズから開催情報を取得",  "起動ｳｪｲﾄ 送出ｳｪｲﾄ ＩＥｳｪｲﾄ", "出馬表のオッズ"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.frames[i].caption, frames[i]) << i;
  EXPECT_EQ(m.frames[1].fields, (std::vector<int>{kPatNum, kPassWord}));
  EXPECT_EQ(m.frames[2].fields, (std::vector<int>{kPArs, kAPat}));

  const std::array<std::tuple<std::string, std::size_t, bool>, 5> fields = {
      {{"inet", 0, false}, {"12345678", 8, false}, {"1234", 4, true}, {"pars", 0, false}, {"apat", 0, true}}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.privateFields[i].text, std::get<0>(fields[i])) << i;
    EXPECT_EQ(m.privateFields[i].maxLength, std::get<1>(fields[i])) << i;
    EXPECT_EQ(m.privateFields[i].masked, std::get<2>(fields[i])) << i;
  }

  EXPECT_EQ(m.patTypeCaptions, (std::array<std::string, 3>{"PAT50", "PAT98", "PAT95"}));
  EXPECT_EQ(m.patType, 2);
  const std::array<std::pair<std::string, bool>, 5> checks = {
      {{"出馬表の枠色", true}, {"同時起動", false}, {"同時終了", true}, {"取得する", true}, {"自動更新", false}}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.checks[i].caption, checks[i].first) << i;
    EXPECT_EQ(m.checks[i].checked, checks[i].second) << i;
  }

  for (int list : {0, 1}) {
    ASSERT_EQ(m.waits[list].items.size(), 10u);
    EXPECT_EQ(m.waits[list].items.front(), "０");
    EXPECT_EQ(m.waits[list].items[5], "５");
    EXPECT_EQ(m.waits[list].items.back(), "９");
  }
  ASSERT_EQ(m.waits[2].items.size(), 19u);
  EXPECT_EQ(m.waits[2].items[0], "00 秒");
  EXPECT_EQ(m.waits[2].items[1], "10 秒");
  EXPECT_EQ(m.waits[2].items[18], "180 秒");
  EXPECT_EQ(m.waits[0].index, 3);
  EXPECT_EQ(m.waits[1].index, 9);
  EXPECT_EQ(m.waits[2].index, 18);

  const std::array<std::tuple<std::string, bool, std::string>, 3> web = {
      {{"JRA", false, kDefaultWebLinks[kWebJra]},
       {"HomePage", false, "https://keiba.example.jp/"},
       {"E-Mail", true, kDefaultWebLinks[kWebMail]}}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.webFields[i].frameCaption, std::get<0>(web[i])) << i;
    EXPECT_EQ(m.webFields[i].mail, std::get<1>(web[i])) << i;
    EXPECT_EQ(m.webFields[i].text, std::get<2>(web[i])) << i;
  }
  EXPECT_TRUE(m.open);
}

// The live odds switch and the web addresses are stored by OK like every other control; an
// address that the help menu could not open, or that would not stay one line of the settings
// file, is refused on the web tab and nothing is stored.
// The history tab: capture and the alert limits are stored and read back; a limit is held to
// its range; a file without the keys gives capture on and the first limits.
TEST_F(SettingsDialogModelTest, HistoryCaptureAndAlertLimitsAreStored) {
  {
    SettingsDialogModel frm(state_, dialogs_);
    EXPECT_EQ(frm.Model().tabs[kHistoryTab], "履歴");
    EXPECT_TRUE(frm.Model().history.capture.checked);
    EXPECT_EQ(frm.Model().history.limits[kLimitWinFall].value, 20);
    EXPECT_EQ(frm.Model().history.limits[kLimitShareRise].value, 5);
    EXPECT_EQ(frm.Model().history.limits[kLimitComboFall].value, 30);
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
    frm.SetHistoryCapture(false);
    frm.SetHistoryLimit(kLimitWinFall, 15);
    frm.SetHistoryLimit(kLimitShareRise, -3);   // held to 0: the rule is off
    frm.SetHistoryLimit(kLimitComboFall, 250);  // held to 99
    frm.SetHistoryLimit(7, 1);                  // no such limit: nothing
    ASSERT_TRUE(frm.Ok());
  }
  EXPECT_EQ(state_.settings.HistoryCapture, 0);
  EXPECT_EQ(state_.settings.AlertWinFall, 15);
  EXPECT_EQ(state_.settings.AlertShareRise, 0);
  EXPECT_EQ(state_.settings.AlertComboFall, 99);
  const Settings read = ReadBack();
  EXPECT_EQ(read.HistoryCapture, 0);
  EXPECT_EQ(read.AlertWinFall, 15);
  EXPECT_EQ(read.AlertShareRise, 0);
  EXPECT_EQ(read.AlertComboFall, 99);

  // A file of an earlier version, without the section.
  {
    std::ofstream old(state_.SettingsFile(), std::ios::binary | std::ios::trunc);
    old << "Tarnwick\r\n[Option]\r\nLiveOdds=1\r\n";
  }
  const Settings older = ReadBack();
  EXPECT_EQ(older.HistoryCapture, 1);
  EXPECT_EQ(older.AlertWinFall, 20);
  EXPECT_EQ(older.AlertShareRise, 5);
  EXPECT_EQ(older.AlertComboFall, 30);
}

TEST_F(SettingsDialogModelTest, LiveOddsAndTheWebAddressesAreStoredOrRefused) {
  struct Case {
    int field;
    std::string typed;
    std::string stored;  // empty: refused
  };
  const std::vector<Case> cases = {
      {kWebJra, "https://www.jra.go.jp/keiba/", "https://www.jra.go.jp/keiba/"},
      {kWebHomePage, "  http://localhost:8080/tarnwick?a=b&Kido=1  ", "http://localhost:8080/tarnwick?a=b&Kido=1"},
      {kWebHomePage, "HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/"},
      {kWebMail, "mailto:help@example.org?subject=Tarnwick", "mailto:help@example.org?subject=Tarnwick"},
      // Blank: the first address again.
      {kWebJra, "   ", kDefaultWebLinks[kWebJra]},
      {kWebMail, "", kDefaultWebLinks[kWebMail]},
      // Refused.
      {kWebJra, "ftp://www.jra.go.jp/", ""},
      {kWebJra, "javascript:alert(1)", ""},
      {kWebJra, "www.jra.go.jp", ""},
      {kWebHomePage, "https://example.org/\r\nKido=1", ""},
      {kWebHomePage, "https://example.org/\nx", ""},
      {kWebHomePage, std::string("https://example.org/\0x", 22), ""},
      {kWebHomePage, "https://exa mple.org/", ""},
      {kWebHomePage, "https://taro:s3cret@example.org/", ""},
      {kWebHomePage, "https://example.org/🐎", ""},
      {kWebHomePage, "mailto:help@example.org", ""},
      {kWebMail, "https://example.org/contact", ""},
      {kWebMail, "mailto:", ""},
  };
  Settings fresh;
  fresh.Money = "100";  // as the file reads back without an amount
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    fs::remove(state_.SettingsFile());
    state_.settings = fresh;
    dialogs_.messages.clear();
    SettingsDialogModel frm(state_, dialogs_);
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");  // no folder suggested by the dialog
    frm.SetCheck(kCheckLiveOdds, false);
    frm.SetWebText(c.field, c.typed);
    if (c.stored.empty()) {
      EXPECT_FALSE(frm.Ok());
      ASSERT_EQ(dialogs_.messages.size(), 1u);
      const std::string& text = dialogs_.messages[0].text;
      EXPECT_EQ(text.rfind("「" + frm.Model().webFields[c.field].frameCaption + "」のアドレスは保存できません。", 0),
                0u)
          << text;
      EXPECT_EQ(text.find("s3cret"), std::string::npos);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "the address is shown on one line";
      EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
      EXPECT_EQ(frm.Model().currentTab, kWebTab);
      EXPECT_TRUE(frm.Model().open);
      EXPECT_EQ(state_.settings, fresh);
      EXPECT_FALSE(SettingsFileExists());
    } else {
      ASSERT_TRUE(frm.Ok());
      EXPECT_TRUE(dialogs_.messages.empty());
      Settings expected = fresh;
      expected.LiveOdds = 0;
      expected.Web[c.field] = c.stored;
      EXPECT_EQ(state_.settings, expected);
      EXPECT_EQ(ReadBack(), expected);
    }
  }
}

TEST_F(SettingsDialogModelTest, SpendingCapsAreStoredInYenOrRefused) {
  struct Case {
    int cap;
    std::string typed;
    std::int64_t stored;  // -1: refused
  };
  const std::vector<Case> cases = {
      {0, "30000", 30000}, {1, " 5,000 ", 5000}, {0, "", 0},      {1, "   ", 0},
      {0, "1万", -1},      {1, "５０００", -1},  {0, "-100", -1}, {1, "12.5", -1},
  };
  Settings fresh;
  fresh.Money = "100";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove(state_.SettingsFile());
    state_.settings = fresh;
    state_.settings.DailyCap = 700;  // shown when the dialog opens, replaced by what is typed
    dialogs_.messages.clear();
    SettingsDialogModel frm(state_, dialogs_);
    EXPECT_EQ(frm.Model().caps[0].text, "700");
    EXPECT_EQ(frm.Model().caps[1].text, "");
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
    frm.SetCapText(c.cap, c.typed);
    if (c.stored < 0) {
      EXPECT_FALSE(frm.Ok());
      ASSERT_EQ(dialogs_.messages.size(), 1u);
      EXPECT_NE(dialogs_.messages[0].text.find(kCapProblemMessage), std::string::npos);
      EXPECT_EQ(frm.Model().currentTab, kBetFolderTab);
      EXPECT_FALSE(SettingsFileExists());
    } else {
      ASSERT_TRUE(frm.Ok());
      const std::int64_t daily = c.cap == 0 ? c.stored : 700;
      const std::int64_t race = c.cap == 1 ? c.stored : 0;
      EXPECT_EQ(state_.settings.DailyCap, daily);
      EXPECT_EQ(state_.settings.RaceCap, race);
      EXPECT_EQ(ReadBack().DailyCap, daily);
      EXPECT_EQ(ReadBack().RaceCap, race);
    }
  }
}

// The value tab shows the fair-odds model and the Kelly basis as stored, refuses numbers outside their
// ranges (on its own tab, storing nothing), and stores the rest; the [Value] section is written only
// when a value differs from its default.
TEST_F(SettingsDialogModelTest, FairModelAndKellyBasisAreStoredOrRefused) {
  {
    SettingsDialogModel frm(state_, dialogs_);
    const ValueOptions& v = frm.Model().value;
    EXPECT_EQ(frm.Model().tabs[kValueTab], "期待値");
    EXPECT_EQ(v.modelCaption, "公正オッズのモデル");
    EXPECT_EQ(v.modelCaptions, (std::array<std::string, 2>{"Harville", "割引Harville"}));
    EXPECT_EQ(v.model, 0);
    const std::array<std::pair<std::string, std::string>, 4> shown = {
        {{"γ（2着）", "0.81"}, {"δ（3着以下）", "0.65"}, {"資金（円）", "0"}, {"ケリー係数", "0.25"}}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(v.numbers[i].caption, shown[i].first) << i;
      EXPECT_EQ(v.numbers[i].text, shown[i].second) << i;
    }
    // OK on the defaults writes no [Value] section.
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
    ASSERT_TRUE(frm.Ok());
    EXPECT_EQ(ReadAll(state_.SettingsFile()).find("[Value]"), std::string::npos);
  }

  struct Case {
    int number;
    std::string typed;
    double stored;  // -1: refused
  };
  const std::vector<Case> cases = {
      {kValueGamma, "0.9", 0.9},        {kValueGamma, "2", 2.0},    {kValueGamma, "0", -1},
      {kValueGamma, "2.01", -1},        {kValueGamma, "-0.5", -1},  {kValueGamma, "０.９", -1},
      {kValueDelta, " .7 ", 0.7},       {kValueDelta, "0.7.1", -1}, {kValueDelta, "", -1},
      {kValueBankroll, "100,000", 1e5}, {kValueBankroll, "", 0},    {kValueBankroll, "1.5", -1},
      {kValueBankroll, "-100", -1},     {kValueKelly, "1", 1.0},    {kValueKelly, "0.5", 0.5},
      {kValueKelly, "0", -1},           {kValueKelly, "1.1", -1},   {kValueKelly, "1/4", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.typed);
    fs::remove(state_.SettingsFile());
    state_.settings = Settings{};
    state_.settings.Money = "100";
    dialogs_.messages.clear();
    SettingsDialogModel frm(state_, dialogs_);
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
    frm.ChooseFairModel(1);
    frm.SetValueText(c.number, c.typed);
    if (c.stored < 0) {
      EXPECT_FALSE(frm.Ok());
      ASSERT_EQ(dialogs_.messages.size(), 1u);
      EXPECT_EQ(dialogs_.messages[0].text,
                frm.Model().value.numbers[static_cast<std::size_t>(c.number)].caption + ValueProblemMessage(c.number));
      EXPECT_EQ(frm.Model().currentTab, kValueTab);
      EXPECT_TRUE(frm.Model().open);
      EXPECT_EQ(state_.settings.FairModel, 0);
      EXPECT_FALSE(SettingsFileExists());
      continue;
    }
    ASSERT_TRUE(frm.Ok());
    EXPECT_TRUE(dialogs_.messages.empty());
    Settings expected;
    expected.FairModel = 1;
    if (c.number == kValueGamma) expected.Gamma = c.stored;
    if (c.number == kValueDelta) expected.Delta = c.stored;
    if (c.number == kValueBankroll) expected.Bankroll = static_cast<std::int64_t>(c.stored);
    if (c.number == kValueKelly) expected.KellyFraction = c.stored;
    for (const Settings& s : {state_.settings, ReadBack()}) {
      EXPECT_EQ(s.FairModel, 1);
      EXPECT_DOUBLE_EQ(s.Gamma, expected.Gamma);
      EXPECT_DOUBLE_EQ(s.Delta, expected.Delta);
      EXPECT_EQ(s.Bankroll, expected.Bankroll);
      EXPECT_DOUBLE_EQ(s.KellyFraction, expected.KellyFraction);
    }
  }

  // Stored values are shown again; a value left as shown is kept to its last digit, and Cancel
  // stores nothing.
  state_.settings = Settings{};
  state_.settings.FairModel = 1;
  state_.settings.Gamma = 0.8123456789;
  state_.settings.Bankroll = 250000;
  {
    SettingsDialogModel frm(state_, dialogs_);
    EXPECT_EQ(frm.Model().value.model, 1);
    EXPECT_EQ(frm.Model().value.numbers[kValueGamma].text, "0.812346");
    EXPECT_EQ(frm.Model().value.numbers[kValueBankroll].text, "250000");
    frm.ChooseFairModel(0);
    frm.SetValueText(kValueKelly, "0.5");
    frm.Cancel();
    EXPECT_EQ(state_.settings.FairModel, 1);
    EXPECT_DOUBLE_EQ(state_.settings.KellyFraction, kDefaultKellyFraction);
  }
  {
    SettingsDialogModel frm(state_, dialogs_);
    for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
    frm.SetValueText(kValueKelly, "0.5");
    ASSERT_TRUE(frm.Ok());
    EXPECT_EQ(state_.settings.Gamma, 0.8123456789);
    EXPECT_EQ(state_.settings.Bankroll, 250000);
    EXPECT_DOUBLE_EQ(state_.settings.KellyFraction, 0.5);
  }
}

TEST_F(SettingsDialogModelTest, TheRowOfThePatFolderSuggestsLzhBelowTheProgramFolder) {
  SettingsDialogModel frm(state_, dialogs_);
  EXPECT_EQ(frm.Model().folders[kPatDir].text, state_.programFolder.string() + "/Lzh/");
  EXPECT_EQ(SuggestedFolder("/opt/tw/", kPatDir), "/opt/tw/Lzh/");
  EXPECT_EQ(SuggestedFolder("/opt/tw", kVorn), "/opt/tw/");
}

TEST_F(SettingsDialogModelTest, ValuesOutsideTheListsSelectNothingAndOkKeepsThem) {
  state_.settings.PatType = 7;
  state_.settings.Waits = {-1, 10, 19};
  state_.settings.Kido = 2;
  SettingsDialogModel frm(state_, dialogs_);
  EXPECT_EQ(frm.Model().patType, -1);
  for (const WaitList& wait : frm.Model().waits) EXPECT_EQ(wait.index, -1);
  EXPECT_FALSE(frm.Model().checks[kCheckKido].checked);
  for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
  ASSERT_TRUE(frm.Ok());
  EXPECT_EQ(state_.settings.PatType, 7);
  EXPECT_EQ(state_.settings.Waits, (std::array<std::int16_t, 3>{-1, 10, 19}));
  EXPECT_EQ(state_.settings.Kido, 0);  // a check box stores 1 or 0
}

// One folder row through OK: what is typed, what exists, how the creation question is answered,
// and what is stored and said.
struct FolderCase {
  const char* name;
  int row;
  std::string typed;                  // "@" stands for the test folder
  std::vector<std::string> existing;  // folders made before OK ("@" as above)
  std::vector<std::string> files;     // plain files made before OK
  std::vector<MessageResult> answers;
  std::string stored;
  std::vector<std::string> messages;      // every message, in order ("@" as above)
  std::vector<std::string> createdAfter;  // folders that exist after OK
};

class SettingsDialogModelFolderTest : public SettingsDialogModelTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  std::string At(const std::string& text) const {
    std::string out = text;
    for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@')) out.replace(at, 1, dir_.string());
    return out;
  }
};

const std::string kQ1 = "フォルダが見つかりません\n";
const std::string kQ2 = "フォルダを作成しますか";

std::vector<FolderCase> FolderCases() {
  return {
      {"ExistingFolderGetsASeparator", kPatBet, "@/Data", {"@/Data"}, {}, {}, "@/Data/", {}, {}},
      {"BlanksAreTrimmed", kPatBet, "  @/Data/  ", {"@/Data"}, {}, {}, "@/Data/", {}, {}},
      {"EmptyTextStoresNothingWithoutAQuestion", kPatBet, "", {}, {}, {}, "", {}, {}},
      {"BlanksOnlyStoreNothing", kVorn, "   ", {}, {}, {}, "", {}, {}},
      {"ALoneSeparatorStoresNothing", kSaveDir, "/", {}, {}, {}, "", {}, {}},
      {"MissingFolderAnsweredNoStoresNothing",
       kPatBet,
       "@/Data",
       {},
       {},
       {MessageResult::No},
       "",
       {"@/Data/" + kQ1 + "@/Data/" + kQ2},
       {}},
      {"MissingFolderAnsweredYesIsCreatedWithEveryLevel",
       kSaveDir,
       "@/A/B",
       {},
       {},
       {MessageResult::Yes},
       "@/A/B/",
       {"@/A/B/" + kQ1 + "@/A/B/" + kQ2},
       {"@/A", "@/A/B"}},
      {"AFolderThatCannotBeMadeIsStoredAndSaidSo",
       kVorn,
       "@/file/sub",
       {},
       {"@/file"},
       {MessageResult::Yes},
       "@/file/sub/",
       {"@/file/sub/" + kQ1 + "@/file/sub/" + kQ2,
        "「VORNテキスト保存先」\n@/file/sub/\nフォルダを作成できませんでした。"},
       {}},
      {"AFileInPlaceOfTheFolderIsAskedAbout",
       kOddsDir,
       "@/file",
       {},
       {"@/file"},
       {MessageResult::No},
       "",
       {"@/file/" + kQ1 + "@/file/" + kQ2},
       {}},
      // /proc takes no new files, whoever runs the test.
      {"AFolderTheProgramCannotWriteInIsStoredAndSaidSo",
       kPatBet,
       "/proc",
       {},
       {},
       {},
       "/proc/",
       {"「買目ファイル送出先」\n/proc/\nこのフォルダにはファイルを書き込めません。"},
       {}},
      {"TheOddsFolderIsOnlyRead", kOddsDir, "/proc", {}, {}, {}, "/proc/", {}, {}},
  };
}

TEST_P(SettingsDialogModelFolderTest, OkStoresTheRow) {
  const FolderCase& c = GetParam();
  for (const std::string& folder : c.existing) fs::create_directories(At(folder));
  for (const std::string& file : c.files) std::ofstream(At(file)) << "x";
  for (MessageResult answer : c.answers) dialogs_.messageAnswers.push_back(answer);

  SettingsDialogModel frm(state_, dialogs_);
  for (int row = 0; row < 5; ++row) frm.SetFolderText(row, row == c.row ? At(c.typed) : "");
  ASSERT_TRUE(frm.Ok());

  EXPECT_EQ(state_.settings.Folders[c.row], At(c.stored));
  std::vector<std::string> expected;
  for (const std::string& m : c.messages) expected.push_back(At(m));
  EXPECT_EQ(dialogs_.MessageTexts(), expected);
  for (std::size_t i = 0; i < dialogs_.messages.size(); ++i) {
    const bool question = i == 0 && !c.answers.empty();
    EXPECT_EQ(dialogs_.messages[i].buttons, question ? MessageButtons::YesNo : MessageButtons::Ok) << i;
    EXPECT_EQ(dialogs_.messages[i].icon, question ? MessageIcon::Question : MessageIcon::Warning) << i;
  }
  for (const std::string& folder : c.createdAfter) EXPECT_TRUE(fs::is_directory(At(folder))) << folder;
  EXPECT_EQ(ReadBack().Folders[c.row], At(c.stored));
  EXPECT_FALSE(frm.Model().open);
  EXPECT_TRUE(frm.Model().accepted);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsDialogModelFolderTest, ::testing::ValuesIn(FolderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogModelTest, EveryRowIsAskedAboutInOrder) {
  SettingsDialogModel frm(state_, dialogs_);
  for (int row = 0; row < 5; ++row) frm.SetFolderText(row, Folder("r" + std::to_string(row)));
  dialogs_.messageAnswers = {MessageResult::Yes, MessageResult::No, MessageResult::Yes, MessageResult::No,
                             MessageResult::Yes};
  ASSERT_TRUE(frm.Ok());
  ASSERT_EQ(dialogs_.messages.size(), 5u);
  for (int row = 0; row < 5; ++row) {
    const std::string folder = Folder("r" + std::to_string(row));
    EXPECT_EQ(dialogs_.messages[row].text, CreateFolderQuestion(folder));
    EXPECT_EQ(state_.settings.Folders[row], row % 2 == 0 ? folder : "") << row;
    EXPECT_EQ(fs::is_directory(folder), row % 2 == 0) << row;
  }
  EXPECT_EQ(state_.PatDir, Folder("r0"));
  EXPECT_EQ(state_.OddsDir, "");
  EXPECT_EQ(state_.SaveDir, Folder("r2"));
}

// A folder that code page 932 cannot hold, or that breaks its line of the settings file (and so
// could forge other settings), is refused where it is typed.
TEST_F(SettingsDialogModelTest, AFolderTheSettingsFileCannotHoldIsRefusedAndNothingIsStored) {
  for (const std::string& bad : {std::string(kNotStorable), std::string("/tmp/x\nPatType=2\nx"),
                                 std::string("/tmp/x\rPatType=2"), std::string("/tmp/x\0y", 8)}) {
    SCOPED_TRACE(bad);
    dialogs_.messages.clear();
    state_.settings.PatBet() = "/old/";
    SettingsDialogModel frm(state_, dialogs_);
    frm.SetFolderText(kPatDir, Folder("new"));
    frm.SetFolderText(kVorn, bad);
    EXPECT_FALSE(frm.Ok());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, FolderNotStorableMessage(bad + "/"));
    EXPECT_NE(dialogs_.messages[0].text, "");
    EXPECT_TRUE(frm.Model().open);
    EXPECT_EQ(frm.Model().currentTab, kBetFolderTab);  // where the row is
    EXPECT_EQ(state_.settings.PatBet(), "/old/");
    EXPECT_FALSE(fs::exists(dir_ / "new"));  // no question asked, nothing made
    EXPECT_FALSE(SettingsFileExists());

    // Put right, OK goes through.
    frm.SetFolderText(kVorn, "");
    EXPECT_TRUE(frm.Ok());
    EXPECT_EQ(state_.settings.PatDir(), Folder("new"));
    fs::remove_all(dir_ / "new");
    fs::remove(state_.SettingsFile());
  }
}

TEST_F(SettingsDialogModelTest, APrivateTextTheSettingsFileCannotHoldIsRefusedWithoutShowingIt) {
  for (const std::string& bad : {std::string("ab🐎cd"), std::string("ab\nPatType=2"), std::string("ab\0cd", 5)}) {
    SCOPED_TRACE(bad.size());
    dialogs_.messages.clear();
    SettingsDialogModel frm(state_, dialogs_);
    frm.SetPrivateText(kAPat, bad);
    EXPECT_FALSE(frm.Ok());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text.find("ab"), std::string::npos);
    EXPECT_NE(dialogs_.messages[0].text.find("A-PAT"), std::string::npos);
    EXPECT_EQ(frm.Model().currentTab, kOptionTab);
    EXPECT_TRUE(frm.Model().open);
    EXPECT_FALSE(SettingsFileExists());
  }
}

TEST_F(SettingsDialogModelTest, OkStoresEveryControlWritesTheFileAndKeepsTheTitle) {
  Make("pat");
  Make("odds");
  state_.settings.Money = "1000";
  state_.settings.frmDenTop = 300;
  SettingsDialogModel frm(state_, dialogs_);
  frm.SetFolderText(kPatDir, Folder("pat"));
  frm.SetFolderText(kOddsDir, (dir_ / "odds").string());
  for (int row : {kSaveDir, kPatBet, kVorn}) frm.SetFolderText(row, "");
  const std::array<std::string, 5> typed = {"ABC123", "87654321", "9876", "4444", "5555"};
  for (int i = 0; i < 5; ++i) frm.SetPrivateText(i, typed[i]);
  frm.ChoosePatType(1);
  frm.SetCheck(kCheckDenColor, true);
  frm.SetCheck(kCheckKido, true);
  frm.SetCheck(kCheckPatEnd, false);
  frm.SetCheck(kCheckKsInfo, true);
  frm.SelectWait(0, 4);
  frm.SelectWait(1, 9);
  frm.SelectWait(2, 12);
  ASSERT_TRUE(frm.Ok());
  EXPECT_TRUE(dialogs_.messages.empty());

  Settings expected;
  expected.Folders = {Folder("pat"), Folder("odds"), "", "", ""};
  expected.Private = typed;
  expected.PatType = 1;
  expected.DenColor = 1;
  expected.Kido = 1;
  expected.PatEnd = 0;
  expected.KsInfo = 1;
  expected.Waits = {4, 9, 12};
  expected.Money = "1000";
  expected.frmDenTop = 300;
  EXPECT_EQ(state_.settings, expected);
  EXPECT_EQ(ReadBack(), expected);
  EXPECT_EQ(state_.PatDir, Folder("pat"));
  EXPECT_EQ(state_.OddsDir, Folder("odds"));
  EXPECT_EQ(state_.SaveDir, "");
  EXPECT_EQ(state_.AppTitle, "Tarnwick for PAT v50");  // the new type shows from the next start
  std::ifstream in(state_.SettingsFile(), std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "Tarnwick for PAT v50\r");
}

TEST_F(SettingsDialogModelTest, CancelStoresNothing) {
  const Settings before = state_.settings;
  SettingsDialogModel frm(state_, dialogs_);
  frm.SetFolderText(kPatDir, Folder("x"));
  frm.SetPrivateText(kPassWord, "1111");
  frm.ChoosePatType(2);
  frm.SetCheck(kCheckKido, true);
  frm.SelectWait(2, 3);
  frm.Cancel();
  EXPECT_FALSE(frm.Model().open);
  EXPECT_FALSE(frm.Model().accepted);
  EXPECT_EQ(state_.settings, before);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_TRUE(dialogs_.messages.empty());
  // A closed dialog takes no more presses.
  EXPECT_FALSE(frm.Ok());
  EXPECT_EQ(state_.settings, before);
}

TEST_F(SettingsDialogModelTest, ASettingsFileThatCouldNotBeReadIsNotWrittenOverButSaidSo) {
  state_.settingsWritable = false;
  SettingsDialogModel frm(state_, dialogs_);
  for (int row = 0; row < 5; ++row) frm.SetFolderText(row, "");
  frm.SetCheck(kCheckKido, true);
  ASSERT_TRUE(frm.Ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("設定ファイルを保存できませんでした。\n", 0), 0u);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_EQ(state_.settings.Kido, 1);  // the run goes on with the new values
  EXPECT_FALSE(frm.Model().open);
}

TEST_F(SettingsDialogModelTest, BrowseStartsInTheStoredFolderAndReplacesTheText) {
  state_.settings.SaveDir() = "/stored/save/";
  SettingsDialogModel frm(state_, dialogs_);
  frm.SetFolderText(kSaveDir, "/typed/since/");
  dialogs_.folderAnswers = {"/chosen/one"};
  frm.Browse(kSaveDir);
  ASSERT_EQ(dialogs_.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs_.folderRequests[0].title, "PATオッズ保存先のフォルダを選択してください。");
  EXPECT_EQ(dialogs_.folderRequests[0].startFolder, "/stored/save");
  EXPECT_EQ(frm.Model().folders[kSaveDir].text, "/chosen/one/");
  EXPECT_EQ(state_.settings.SaveDir(), "/stored/save/");  // only OK stores

  // An empty stored folder starts the browser without a folder.
  frm.Browse(kPatBet);
  EXPECT_EQ(dialogs_.folderRequests[1].startFolder, "");
  EXPECT_EQ(dialogs_.folderRequests[1].title, "買目ファイル送出先のフォルダを選択してください。");
}

TEST_F(SettingsDialogModelTest, BrowseAnswersThatLeaveTheText) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}},                                                                     // cancelled
      {"/", {}},                                                                    // a lone separator counts as empty
      {kNotStorable, {FolderNotStorableMessage(std::string(kNotStorable) + "/")}},  // refused where chosen
  };
  for (const auto& [answer, messages] : cases) {
    FakeDialogs dialogs;
    SettingsDialogModel frm(state_, dialogs);
    frm.SetFolderText(kVorn, "/kept/");
    dialogs.folderAnswers = {answer};
    frm.Browse(kVorn);
    EXPECT_EQ(dialogs.folderRequests.size(), 1u) << answer;
    EXPECT_EQ(frm.Model().folders[kVorn].text, "/kept/") << answer;
    EXPECT_EQ(dialogs.MessageTexts(), messages) << answer;
  }
}

TEST_F(SettingsDialogModelTest, PrivateFieldsAreCutToTheirLength) {
  SettingsDialogModel frm(state_, dialogs_);
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {kPatNum, "123456789", "12345678"},
      {kPatNum, "１２３４５６７８９", "１２３４５６７８"},  // characters, not bytes
      {kPassWord, "12345", "1234"},
      {kPassWord, "12", "12"},
      {kInetId, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {kAPat, "0123456789012", "0123456789012"},
  };
  for (const auto& [field, typed, kept] : cases) {
    frm.SetPrivateText(field, typed);
    EXPECT_EQ(frm.Model().privateFields[field].text, kept) << typed;
  }
}

TEST_F(SettingsDialogModelTest, DescribeNeverShowsAPrivateValue) {
  state_.settings.Private = {"INETSECRET", "31415926", "2718", "PARSSECRET", "APATSECRET"};
  SettingsDialogModel frm(state_, dialogs_);
  frm.SetPrivateText(kPassWord, "5772");
  const std::string text = frm.Describe();
  for (const char* secret : {"INETSECRET", "31415926", "2718", "5772", "PARSSECRET", "APATSECRET"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_NE(text.find("暗証番号=****"), std::string::npos);
  EXPECT_NE(text.find("PAT="), std::string::npos);
}

TEST_F(SettingsDialogModelTest, EditsAreNotifiedOncePerChange) {
  SettingsDialogModel frm(state_, dialogs_);
  std::vector<SettingsDialogChange> changes;
  frm.SetChangeListener([&](SettingsDialogChange c) { changes.push_back(c); });
  frm.SelectTab(kOptionTab);
  frm.SelectTab(kOptionTab);  // no change
  frm.SelectTab(6);           // no such tab
  frm.SetFolderText(kPatDir, "/a/");
  frm.SetPrivateText(kInetId, "x");
  frm.ChoosePatType(3);   // no such button
  frm.SelectWait(0, 10);  // no such item
  frm.SetCheck(kCheckKsInfo, true);
  frm.SetCheck(5, true);  // no such check box
  frm.SetWebText(kWebJra, "https://a.example/");
  frm.SetWebText(kWebJra, "https://a.example/");  // no change
  frm.SetWebText(3, "https://b.example/");        // no such field
  frm.ChooseFairModel(1);
  frm.ChooseFairModel(1);                 // no change
  frm.ChooseFairModel(2);                 // no such button
  frm.SetValueText(kValueGamma, "0.81");  // no change
  frm.SetValueText(4, "1");               // no such box
  frm.Cancel();
  EXPECT_EQ(changes, (std::vector<SettingsDialogChange>{SettingsDialogChange::Tab, SettingsDialogChange::Folders,
                                                        SettingsDialogChange::Private, SettingsDialogChange::Options,
                                                        SettingsDialogChange::Web, SettingsDialogChange::Value,
                                                        SettingsDialogChange::Closed}));
  EXPECT_EQ(frm.Model().currentTab, kOptionTab);
  EXPECT_EQ(frm.Model().patType, 0);
  EXPECT_EQ(frm.Model().waits[0].index, 0);
}

}  // namespace
}  // namespace tw
