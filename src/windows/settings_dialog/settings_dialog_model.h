#pragma once
// frmSet as a headless window: the settings dialog with its four tabs (the five folders, the
// PAT access numbers and the options, the web addresses of the help menu). It is made fresh from AppState::settings
// each time it opens; OK checks and stores the values and writes the settings file, Cancel drops them. The desktop
// layer draws Model(), forwards every edit and press here, and redraws on a change; it decides nothing itself.
//
// The private texts (INET-ID, subscriber number, PIN, P-ARS, A-PAT) are kept in clear here
// because OK stores them; they never appear in a message or in Describe(), and the PIN and the
// A-PAT number are meant to be drawn masked (PrivateField::masked).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "program/app_state.h"

namespace tw {

// The tabs of SSTab1, in order.
enum SettingsTab : int {
  kPatFolderTab = 0,
  kBetFolderTab = 1,
  kOptionTab = 2,
  kWebTab = 3,
  kHistoryTab = 4,
  kValueTab = 5
};
// The check boxes Check1 .. Check5.
enum SettingsCheck : int { kCheckDenColor = 0, kCheckKido = 1, kCheckPatEnd = 2, kCheckKsInfo = 3, kCheckLiveOdds = 4 };

// Frame1(i) with Text1(i) and its browse button Command1(i).
struct FolderRow {
  std::string frameCaption;  // "PAT", "PATオッズ", ...
  int tab = kPatFolderTab;
  std::string text;  // Text1(i)
};

// Text2(i).
struct PrivateField {
  std::string name;           // what a message calls the field ("暗証番号"); never its value
  std::size_t maxLength = 0;  // characters; 0 for no limit
  bool masked = false;        // drawn as "*"
  std::string text;
};

// Text3(i): a web address of the help menu (Settings::Web, in WebIndex order).
struct WebField {
  std::string frameCaption;  // the help menu's item that opens it: "JRA", "HomePage", "E-Mail"
  bool mail = false;         // a "mailto:" address; the others are http or https addresses
  std::string text;
};

// Frame2(i): its caption and the Text2 indexes it holds (frames 0 to 2).
struct OptionFrame {
  std::string caption;
  std::vector<int> fields;
};

// A spending cap on the BET folder tab: yen, blank for none (Settings::DailyCap, RaceCap).
struct CapField {
  std::string frameCaption;
  std::string text;
};

struct CheckBox {
  std::string caption;
  bool checked = false;
};

// Combo1(i): a drop-down list.
struct WaitList {
  std::vector<std::string> items;
  int index = -1;  // none selected when the stored wait is outside the list
};

// The history tab: capture on or off, and the alert rules' limits (0 turns a rule off).
enum HistoryLimit : int { kLimitWinFall = 0, kLimitShareRise = 1, kLimitComboFall = 2 };
struct HistoryLimitField {
  std::string caption;  // "単勝オッズの下落"
  std::string unit;     // "%" or "ポイント"
  int value = 0;
  int maximum = 100;
};
struct HistoryOptions {
  CheckBox capture;
  std::string note = "オッズの変化が限度に達すると、通知と警告ウィンドウでお知らせします。0 で通知しません。";
  std::array<HistoryLimitField, 3> limits;
};

// The value tab: the fair-odds model with its exponents, and the bankroll and fraction of the Kelly stakes
// (Settings::FairModel, Gamma, Delta, Bankroll, KellyFraction).
enum ValueNumber : int { kValueGamma = 0, kValueDelta = 1, kValueBankroll = 2, kValueKelly = 3 };
struct ValueNumberField {
  std::string caption;  // "γ（2着）"
  std::string text;
};
struct ValueOptions {
  std::string modelCaption = "公正オッズのモデル";
  std::array<std::string, 2> modelCaptions{"Harville", "割引Harville"};
  int model = 0;  // 0 Harville, 1 discounted (γ and δ are used only then)
  std::string stakeCaption = "ケリー基準の賭け金";
  std::array<ValueNumberField, 4> numbers;
  std::string note = "γ と δ は割引Harvilleで 2着と 3着以下の確率に使う指数です。資金が 0 のときケリー額は出ません。";
};

struct SettingsDialogContent {
  static constexpr int kWidthTwips = 6135;
  static constexpr int kHeightTwips = 4520;

  std::string caption = "フォルダ設定";
  std::array<std::string, 6> tabs{"PATﾌｫﾙﾀﾞ", "BETﾌｫﾙﾀﾞ", "ｵﾌﾟｼｮﾝ", "ﾘﾝｸ", "履歴", "期待値"};
  int currentTab = kPatFolderTab;
  std::string okCaption = "OK";
  std::string cancelCaption = "ｷｬﾝｾﾙ";
  std::string browseCaption = "参照";

  std::array<FolderRow, 5> folders;
  std::array<OptionFrame, 9> frames;  // Frame2(0..8)
  std::array<PrivateField, 5> privateFields;
  std::array<std::string, 3> patTypeCaptions{"PAT50", "PAT98", "PAT95"};
  int patType = -1;  // the chosen Option1 button; none when the stored type is not 0 to 2
  std::array<CheckBox, 5> checks;
  std::array<WaitList, 3> waits;
  // The web tab: a line above the addresses, and the addresses.
  std::string webNote = "ﾍﾙﾌﾟ メニューの項目で開くアドレスです。空欄にすると最初のアドレスに戻ります。";
  std::array<WebField, 3> webFields;
  HistoryOptions history;
  // The daily and the per-race cap; saving a bet file or starting the PAT software over one asks first.
  std::array<CapField, 2> caps;
  ValueOptions value;

  bool open = true;
  bool accepted = false;  // closed by OK
};

// Which part of the dialog changed.
enum class SettingsDialogChange { Tab, Folders, Private, Options, Web, History, Caps, Value, Closed };

class SettingsDialogModel {
 public:
  // Opens the dialog on the current settings.
  SettingsDialogModel(AppState& state, Dialogs& dialogs);

  const SettingsDialogContent& Model() const { return model_; }
  void SetChangeListener(std::function<void(SettingsDialogChange)> listener) { changed_ = std::move(listener); }

  void SelectTab(int tab);
  // Text1(i) edited.
  void SetFolderText(int row, const std::string& text);
  // Command1(i): the folder browser, starting in the stored folder of the row.
  void Browse(int row);
  // Text2(i) edited; a text longer than the field's limit is cut to it.
  void SetPrivateText(int field, const std::string& text);
  // Option1(i).
  void ChoosePatType(int index);
  void SetCheck(int check, bool checked);
  // Combo1(list) clicked on an item.
  void SelectWait(int list, int index);
  // Text3(field) edited.
  void SetWebText(int field, const std::string& text);
  // The history tab: capture on or off; a limit, held to 0..its maximum.
  void SetHistoryCapture(bool on);
  void SetHistoryLimit(int limit, int value);
  // A cap's box edited (0 daily, 1 per race).
  void SetCapText(int cap, const std::string& text);
  // The value tab: the model's option button (0 Harville, 1 discounted); a number's box edited.
  void ChooseFairModel(int model);
  void SetValueText(int number, const std::string& text);

  // OKButton: checks the folders, stores everything, writes the settings file and closes.
  // Returns false when the dialog stays open because a text cannot be stored.
  bool Ok();
  // CancelButton or the close box: closes without storing.
  void Cancel();

  // The dialog's values for a log or a test message: every private value is masked.
  std::string Describe() const;

 private:
  void Notify(SettingsDialogChange change);
  // OK step 1 for one row: the folder to store, after the creation question and the checks.
  std::string FolderToStore(int row, const std::string& folder);
  // The first text that cannot be stored in the settings file, reported; false then.
  bool AllStorable();

  AppState& state_;
  Dialogs& dialogs_;
  SettingsDialogContent model_;
  std::function<void(SettingsDialogChange)> changed_;
};

// The prompt of the folder browser for a row: its frame caption + "のフォルダを選択してください。".
std::string BrowsePrompt(const std::string& frameCaption);
// The question asked on OK for a folder that does not exist.
std::string CreateFolderQuestion(const std::string& folder);
// The folder a row suggests when nothing is stored: the program folder + "Lzh/" for row 0, the
// program folder itself for the others.
std::string SuggestedFolder(const std::filesystem::path& programFolder, int row);
// The items of Combo1(0) and Combo1(1) ("０" .. "９") and of Combo1(2) ("00 秒" .. "180 秒").
std::vector<std::string> WaitItems(int list);
// A folder text as OK stores it: trimmed, ending in a separator; a lone separator is empty.
std::string NormalizedFolder(const std::string& text);
// Why a web address cannot be stored, empty when it can: a trimmed text that is empty (the
// default is stored then) or an openable address of the field's kind (http or https with a host;
// mailto) on one line, which code page 932 can hold.
std::string WebAddressProblem(const WebField& field);
// A cap as OK stores it: blank is 0 (no cap), whole yen in half-width digits with optional thousands
// separators; nothing for any other text.
std::optional<std::int64_t> CapValue(const std::string& text);
// A number of the value tab as OK stores it: half-width decimal within the number's range (γ and δ above 0
// up to 2, the Kelly fraction above 0 up to 1, the bankroll whole yen from 0, blank for 0, with optional
// thousands separators); nothing for any other text. Exponents under 0.05 and fractions under 0.01 are
// refused too: the settings file would read them back as the defaults.
std::optional<double> StoredValueNumber(int number, const std::string& text);
// The message for a number of the value tab that cannot be stored: its caption, then this.
std::string ValueProblemMessage(int number);
// The message for a cap that cannot be stored.
inline constexpr const char* kCapProblemMessage = "の金額は半角数字(円)で入力してください。空欄にすると上限なしです。";

}  // namespace tw
