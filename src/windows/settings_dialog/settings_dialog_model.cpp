/*
 * Backs the settings dialog. The constructor copies AppState's settings into model_ fields:
 * folders, private fields, checks, wait lists, web addresses, caps, history limits and value
 * numbers. Each setter changes one field only while the dialog is open and the index is valid,
 * then calls Notify so the view can redraw. Ok first runs AllStorable, which stops at the first
 * field that cannot be stored, switches to its tab and warns. Only after that check passes does Ok
 * write every field back to the settings, save the file, refresh the state's folder paths and
 * close. Cancel closes without writing anything back.
 */
#include "windows/settings_dialog/settings_dialog_model.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>

#include <dirent.h>

#include <stdlib.h>
#include <unistd.h>
#include <cctype>

#include "base/settings/settings.h"
#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "program/folders.h"
#include "program/launcher/launcher.h"

namespace tw {
namespace {

// Both '/' and '\\' count as a separator, whatever the platform separator is.
bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '/' || text.back() == '\\'); }

bool IsLoneSeparator(const std::string& text) { return text == "/" || text == "\\"; }

// The first count characters of a UTF-8 text.
std::string FirstChars(const std::string& text, std::size_t count) {
  std::u32string chars = DecodeUtf8(text);
  // Counts code points, not bytes, so a limit of 4 keeps four characters even when each takes
  // several UTF-8 bytes.
  if (chars.size() <= count) return text;
  chars.resize(count);
  return EncodeUtf8(chars);
}

// The program writes into every folder but the odds folder, which it only reads (the PAT folder
// loses its day's files on the delete command, the others get saved odds, bet files and exports).
bool RowIsWritten(int row) { return row != kOddsDir; }

// Whether a file can be made in the folder: a probe file is created and removed again.
bool CanWriteIn(const std::string& folder) {
  std::string probe = folder;
  if (!EndsInSeparator(probe)) probe.push_back(kPathSeparator);
  // mkstemp replaces the trailing XXXXXX with a unique name and creates the file exclusively, so
  // an existing file is never touched.
  probe += ".tarnwick-write-check-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool CanReadIn(const std::string& folder) {
  // Readable here means only that the directory can be opened for listing; the files inside are
  // not checked.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  ::closedir(dir);
  return true;
}

std::string RowProblem(const std::string& frameCaption, const std::string& folder, const char* problem) {
  return "「" + frameCaption + "」\n" + folder + "\n" + problem;
}

// A number of the value tab as the box shows it: as the settings file writes it.
std::string ValueText(int number, const Settings& s) {
  // Bankroll shows as a whole number. The others use six significant digits in the classic locale,
  // so the point is always '.': 0.123456789 shows as "0.123457".
  if (number == kValueBankroll) return std::to_string(s.Bankroll);
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(6);
  // Any number other than gamma, delta or bankroll reads KellyFraction.
  text << (number == kValueGamma ? s.Gamma : number == kValueDelta ? s.Delta : s.KellyFraction);
  return text.str();
}

}  // namespace

std::optional<double> StoredValueNumber(int number, const std::string& text) {
  const std::string_view t = Trim(text);
  if (number == kValueBankroll) {
    // An empty bankroll reads as 0. Commas are skipped anywhere inside the number but refused at
    // either end.
    if (t.empty()) return 0.0;
    if (t.front() == ',' || t.back() == ',') return std::nullopt;
    std::int64_t yen = 0;
    for (char c : t) {
      if (c == ',') continue;
      // The bound is checked before multiplying: once yen exceeds 99,999,999,999 the next digit is
      // refused. At most twelve significant digits are read, so the int64 cannot overflow.
      if (c < '0' || c > '9' || yen > 99'999'999'999) return std::nullopt;
      yen = yen * 10 + (c - '0');
    }
    return static_cast<double>(yen);
  }
  // Digits with at most one point, a digit on at least one side of it; read as the settings file reads it.
  const std::size_t point = t.find('.');
  // The text is refused when it is empty, a lone point, longer than 12 characters, has a second
  // point, or has any character other than a digit or '.'.
  if (t.empty() || t == "." || t.size() > 12 ||
      (point != std::string_view::npos && t.find('.', point + 1) != std::string_view::npos) ||
      !std::all_of(t.begin(), t.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }))
    return std::nullopt;
  double value = 0;
  // from_chars must consume the whole text, so anything it stops short on is refused.
  if (std::from_chars(t.data(), t.data() + t.size(), value).ptr != t.data() + t.size()) return std::nullopt;
  // Kelly accepts 0.01 to 1, and gamma and delta accept 0.05 to 2. The 1e-12 slack keeps a bound
  // typed exactly, such as "2" or "0.01", inside the range.
  const double low = number == kValueKelly ? 0.01 : 0.05;
  const double high = number == kValueKelly ? 1.0 : 2.0;
  if (value < low - 1e-12 || value > high + 1e-12) return std::nullopt;
  return value;
}

// Each message is appended to the field's caption by AllStorable and states the same ranges
// StoredValueNumber checks. The default case covers gamma and delta.
std::string ValueProblemMessage(int number) {
  switch (number) {
    case kValueBankroll:
      return "は 0 以上の半角数字(円)で入力してください。";
    case kValueKelly:
      return "は 0.01 から 1 までの半角数字で入力してください。";
    default:
      return "は 0.05 から 2 までの半角数字で入力してください。";
  }
}

std::string BrowsePrompt(const std::string& frameCaption) { return frameCaption + "のフォルダを選択してください。"; }

std::string CreateFolderQuestion(const std::string& folder) {
  return folder + "フォルダが見つかりません\n" + folder + "フォルダを作成しますか";
}

std::string SuggestedFolder(const std::filesystem::path& programFolder, int row) {
  std::string folder = programFolder.string();
  if (!EndsInSeparator(folder)) folder.push_back(kPathSeparator);
  // The PAT row suggests the program folder plus "Lzh" and a separator; every other row suggests
  // the program folder itself.
  if (row == kPatDir) folder += std::string("Lzh") + kPathSeparator;
  return folder;
}

std::vector<std::string> WaitItems(int list) {
  std::vector<std::string> items;
  if (list == kWaitIE) {
    // The IE wait list offers tens of seconds, from "00 秒" to "180 秒" (19 items). The other lists
    // offer the ten full-width digits, and the chosen item's index is what gets stored.
    for (int i = 0; i <= 18; ++i) items.push_back(std::to_string(i) + "0 秒");
  } else {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (const char* digit : kDigits) items.emplace_back(digit);
  }
  return items;
}

std::string WebAddressProblem(const WebField& field) {
  const std::string address(Trim(field.text));
  // An empty address is accepted; Ok then stores the default link for that field.
  if (address.empty()) return {};
  // The scheme is the text before the first ':', or the whole address if there is none. It is
  // lowercased so "HTTP:" also passes.
  std::string scheme = address.substr(0, address.find(':'));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool rightKind = field.mail ? scheme == "mailto" : scheme == "http" || scheme == "https";
  if (rightKind && IsOpenableAddress(address) && FitsCp932(address)) return {};
  return "「" + field.frameCaption + "」のアドレスは保存できません。" +
         (field.mail
              ? std::string("mailto: で始まる一行のアドレスを入力してください。")
              : std::string("http:// か https:// で始まる一行のアドレス（ユーザー名やパスワードを含まないもの）を"
                            "入力してください。")) +
         "\n" + ShownAddress(address);
}

std::string NormalizedFolder(const std::string& text) {
  std::string folder(Trim(text));
  if (folder.empty()) return {};
  if (!EndsInSeparator(folder)) folder.push_back(kPathSeparator);
  // After the separator is added, a lone "/" or "\\" counts as no folder. For example, "  C:\\x "
  // becomes "C:\\x" plus the separator.
  return IsLoneSeparator(folder) ? std::string() : folder;
}

SettingsDialogModel::SettingsDialogModel(AppState& state, Dialogs& dialogs) : state_(state), dialogs_(dialogs) {
  const Settings& s = state_.settings;
  static const char* const kFolderCaptions[5] = {"PAT", "PATオッズ", "PATオッズ保存先", "買目ファイル送出先",
                                                 "VORNテキスト保存先"};
  for (int row = 0; row < 5; ++row) {
    FolderRow& folder = model_.folders[row];
    folder.frameCaption = kFolderCaptions[row];
    folder.tab = row < 3 ? kPatFolderTab : kBetFolderTab;
    // A blank stored folder is replaced by the suggested one. The first three rows belong to the
    // PAT folder tab and the last two to the bet folder tab.
    folder.text = Trim(s.Folders[row]).empty() ? SuggestedFolder(state_.programFolder, row) : s.Folders[row];
  }

  model_.frames = {{{"INET-ID", {kInetId}},
                    {"加入者番号       暗証番号", {kPatNum, kPassWord}},
                    {"P-ARS             A-PAT", {kPArs, kAPat}},
                    {"PAT 種類", {}},
                    {"出馬表 馬番/馬名 枠色", {}},
                    {"PAT連動", {}},
                    {"オッズから開催情報を取得", {}},
                    {"起動ｳｪｲﾄ 送出ｳｪｲﾄ ＩＥｳｪｲﾄ", {}},
                    {"出馬表のオッズ", {}}}};
  // The second value is each field's maximum length in characters, where 0 means no limit (see
  // SetPrivateText). The texts are filled in just below.
  model_.privateFields = {{{"INET-ID", 0, false, {}},
                           {"加入者番号", 8, false, {}},
                           {"暗証番号", 4, true, {}},
                           {"P-ARS", 0, false, {}},
                           {"A-PAT", 0, true, {}}}};
  for (int i = 0; i < 5; ++i) model_.privateFields[i].text = s.Private[i];

  // A stored PatType outside 0 to 2 shows no choice (-1); Ok then leaves the stored value as it
  // was.
  model_.patType = s.PatType >= 0 && s.PatType <= 2 ? s.PatType : -1;
  model_.checks = {{{"出馬表の枠色", s.DenColor == 1},
                    {"同時起動", s.Kido == 1},
                    {"同時終了", s.PatEnd == 1},
                    {"取得する", s.KsInfo == 1},
                    {"自動更新", s.LiveOdds != 0}}};
  for (int list = 0; list < 3; ++list) {
    WaitList& wait = model_.waits[list];
    wait.items = WaitItems(list);
    const int stored = s.Waits[list];
    // A stored wait outside its list shows no selection (-1), and Ok then keeps the stored value.
    wait.index = stored >= 0 && stored < static_cast<int>(wait.items.size()) ? stored : -1;
  }
  model_.webFields = {
      {{"JRA", false, s.Web[kWebJra]}, {"HomePage", false, s.Web[kWebHomePage]}, {"E-Mail", true, s.Web[kWebMail]}}};
  model_.history.capture = {"オッズの履歴を記録する", s.HistoryCapture != 0};
  model_.history.limits = {{{"単勝オッズの下落", "%", s.AlertWinFall, 99},
                            {"単勝支持率の上昇", "ポイント", s.AlertShareRise, 100},
                            {"馬連・ワイドの下落", "%", s.AlertComboFall, 99}}};
  // A cap of 0 or less shows as an empty box, and an empty box reads back as 0 through CapValue.
  const auto capText = [](std::int64_t yen) { return yen > 0 ? std::to_string(yen) : std::string(); };
  model_.caps = {{{"1日の投票上限(円)", capText(s.DailyCap)}, {"1レースの投票上限(円)", capText(s.RaceCap)}}};
  // Any stored FairModel other than 1 shows as model 0.
  model_.value.model = s.FairModel == 1 ? 1 : 0;
  model_.value.numbers = {{{"γ（2着）", ValueText(kValueGamma, s)},
                           {"δ（3着以下）", ValueText(kValueDelta, s)},
                           {"資金（円）", ValueText(kValueBankroll, s)},
                           {"ケリー係数", ValueText(kValueKelly, s)}}};
}

void SettingsDialogModel::ChooseFairModel(int model) {
  // Ignored while closed, out of range, or unchanged, so Notify fires only on a real change.
  if (!model_.open || model < 0 || model > 1 || model_.value.model == model) return;
  model_.value.model = model;
  Notify(SettingsDialogChange::Value);
}

void SettingsDialogModel::SetValueText(int number, const std::string& text) {
  if (!model_.open || number < 0 || number >= static_cast<int>(model_.value.numbers.size())) return;
  ValueNumberField& field = model_.value.numbers[static_cast<std::size_t>(number)];
  if (field.text == text) return;
  field.text = text;
  Notify(SettingsDialogChange::Value);
}

void SettingsDialogModel::SetHistoryCapture(bool on) {
  if (!model_.open) return;
  // Unlike most setters, this notifies even when the box is set to the value it already had.
  model_.history.capture.checked = on;
  Notify(SettingsDialogChange::History);
}

void SettingsDialogModel::SetHistoryLimit(int limit, int value) {
  if (!model_.open || limit < 0 || limit >= static_cast<int>(model_.history.limits.size())) return;
  HistoryLimitField& field = model_.history.limits[static_cast<std::size_t>(limit)];
  // The value is clamped to 0 through the field's maximum: 150 typed for the win-odds fall
  // (maximum 99) is stored as 99.
  field.value = std::clamp(value, 0, field.maximum);
  Notify(SettingsDialogChange::History);
}

void SettingsDialogModel::Notify(SettingsDialogChange change) {
  // With no callback set, a change is recorded silently.
  if (changed_) changed_(change);
}

void SettingsDialogModel::SelectTab(int tab) {
  if (!model_.open || tab < 0 || tab >= static_cast<int>(model_.tabs.size()) || tab == model_.currentTab) return;
  model_.currentTab = tab;
  Notify(SettingsDialogChange::Tab);
}

void SettingsDialogModel::SetFolderText(int row, const std::string& text) {
  if (!model_.open || row < 0 || row >= 5 || model_.folders[row].text == text) return;
  model_.folders[row].text = text;
  Notify(SettingsDialogChange::Folders);
}

void SettingsDialogModel::Browse(int row) {
  if (!model_.open || row < 0 || row >= 5) return;
  FolderRow& folder = model_.folders[row];
  // The browser starts in the stored folder, whatever the text box holds now.
  std::string start = state_.settings.Folders[row];
  // The trailing separator is dropped from the folder the browser starts in.
  if (EndsInSeparator(start)) start.pop_back();
  std::string chosen = BrowseForFolder(dialogs_, BrowsePrompt(folder.frameCaption), start);
  if (!chosen.empty() && !EndsInSeparator(chosen)) chosen.push_back(kPathSeparator);
  // An empty result (the browser was cancelled), or a pick that is just a separator, leaves the
  // text as it was.
  if (chosen.empty() || IsLoneSeparator(chosen)) return;  // cancelled
  // A folder the settings file cannot hold is refused with a warning, and the box keeps its old
  // text.
  if (std::string refusal = FolderNotStorableMessage(chosen); !refusal.empty()) {
    dialogs_.ShowMessage(refusal, "", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  folder.text = chosen;
  Notify(SettingsDialogChange::Folders);
}

void SettingsDialogModel::SetPrivateText(int field, const std::string& text) {
  if (!model_.open || field < 0 || field >= 5) return;
  PrivateField& f = model_.privateFields[field];
  // The text is truncated to maxLength characters first: six digits typed into 暗証番号 (limit 4) keep
  // the first four. Notify then fires only if the truncated text differs from what was held.
  const std::string cut = f.maxLength > 0 ? FirstChars(text, f.maxLength) : text;
  if (f.text == cut) return;
  f.text = cut;
  Notify(SettingsDialogChange::Private);
}

void SettingsDialogModel::ChoosePatType(int index) {
  if (!model_.open || index < 0 || index > 2 || model_.patType == index) return;
  model_.patType = index;
  Notify(SettingsDialogChange::Options);
}

void SettingsDialogModel::SetCheck(int check, bool checked) {
  if (!model_.open || check < 0 || check >= static_cast<int>(model_.checks.size()) ||
      model_.checks[check].checked == checked)
    return;
  model_.checks[check].checked = checked;
  Notify(SettingsDialogChange::Options);
}

void SettingsDialogModel::SelectWait(int list, int index) {
  if (!model_.open || list < 0 || list >= 3) return;
  WaitList& wait = model_.waits[list];
  if (index < 0 || index >= static_cast<int>(wait.items.size()) || wait.index == index) return;
  wait.index = index;
  Notify(SettingsDialogChange::Options);
}

void SettingsDialogModel::SetWebText(int field, const std::string& text) {
  if (!model_.open || field < 0 || field >= 3 || model_.webFields[field].text == text) return;
  model_.webFields[field].text = text;
  Notify(SettingsDialogChange::Web);
}

void SettingsDialogModel::SetCapText(int cap, const std::string& text) {
  if (!model_.open || cap < 0 || cap >= 2 || model_.caps[cap].text == text) return;
  model_.caps[cap].text = text;
  Notify(SettingsDialogChange::Caps);
}

// Reads like the bankroll parser, but stops once the value passes 99,999,999, so at most nine
// significant digits are accepted. An empty box reads as 0.
std::optional<std::int64_t> CapValue(const std::string& text) {
  const std::string_view t = Trim(text);
  if (t.empty()) return 0;
  if (t.front() == ',' || t.back() == ',') return std::nullopt;
  std::int64_t value = 0;
  for (char c : t) {
    if (c == ',') continue;
    if (c < '0' || c > '9' || value > 99'999'999) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Checks run in a fixed order: folders, private fields, caps, value numbers, web addresses. The
// first failure switches to its tab (notifying only if the tab changes), shows one warning and
// returns false.
bool SettingsDialogModel::AllStorable() {
  // Everything goes into a code page 932 file: a text it cannot hold would come back as "?".
  for (int row = 0; row < 5; ++row) {
    const std::string refusal = FolderNotStorableMessage(NormalizedFolder(model_.folders[row].text));
    if (refusal.empty()) continue;
    if (model_.currentTab != model_.folders[row].tab) {
      model_.currentTab = model_.folders[row].tab;
      Notify(SettingsDialogChange::Tab);
    }
    dialogs_.ShowMessage(refusal, "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  for (const PrivateField& field : model_.privateFields) {
    // A private field must fit code page 932 and must pass BreaksSettingsLine.
    if (FitsCp932(field.text) && !BreaksSettingsLine(field.text)) continue;
    if (model_.currentTab != kOptionTab) {
      model_.currentTab = kOptionTab;
      Notify(SettingsDialogChange::Tab);
    }
    // The message names the field only: the value may be a secret.
    dialogs_.ShowMessage(field.name +
                             "に設定ファイルに保存できない文字が含まれています。\n"
                             "半角の英数字で入力してください。",
                         "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  for (const CapField& cap : model_.caps) {
    if (CapValue(cap.text)) continue;
    if (model_.currentTab != kBetFolderTab) {
      model_.currentTab = kBetFolderTab;
      Notify(SettingsDialogChange::Tab);
    }
    dialogs_.ShowMessage(cap.frameCaption + kCapProblemMessage, "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  for (int number = 0; number < static_cast<int>(model_.value.numbers.size()); ++number) {
    const ValueNumberField& field = model_.value.numbers[static_cast<std::size_t>(number)];
    if (StoredValueNumber(number, field.text)) continue;
    if (model_.currentTab != kValueTab) {
      model_.currentTab = kValueTab;
      Notify(SettingsDialogChange::Tab);
    }
    dialogs_.ShowMessage(field.caption + ValueProblemMessage(number), "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  for (const WebField& field : model_.webFields) {
    const std::string problem = WebAddressProblem(field);
    if (problem.empty()) continue;
    if (model_.currentTab != kWebTab) {
      model_.currentTab = kWebTab;
      Notify(SettingsDialogChange::Tab);
    }
    dialogs_.ShowMessage(problem, "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  return true;
}

std::string SettingsDialogModel::FolderToStore(int row, const std::string& folder) {
  // An empty folder is stored as empty. If a missing folder is declined, empty is stored too,
  // which clears the row.
  if (folder.empty()) return {};
  const std::string& caption = model_.folders[row].frameCaption;
  if (!FolderExists(folder)) {
    if (dialogs_.ShowMessage(CreateFolderQuestion(folder), "", MessageIcon::Question, MessageButtons::YesNo) !=
        MessageResult::Yes)
      return {};
    CreateFolderPath(folder);
    if (!FolderExists(folder)) {
      // Stored all the same, so the user can make it later; but say so now.
      dialogs_.ShowMessage(RowProblem(caption, folder, "フォルダを作成できませんでした。"), "", MessageIcon::Warning,
                           MessageButtons::Ok);
      return folder;
    }
  }
  // The odds row only needs to be readable; every other row needs a file to be creatable. A failed
  // check only warns, and the folder is stored anyway.
  if (RowIsWritten(row) ? !CanWriteIn(folder) : !CanReadIn(folder)) {
    dialogs_.ShowMessage(RowProblem(caption, folder,
                                    RowIsWritten(row) ? "このフォルダにはファイルを書き込めません。"
                                                      : "このフォルダの中を読み込めません。"),
                         "", MessageIcon::Warning, MessageButtons::Ok);
  }
  return folder;
}

bool SettingsDialogModel::Ok() {
  if (!model_.open) return false;
  if (!AllStorable()) return false;

  Settings& s = state_.settings;
  // Runs only after AllStorable has passed. Each row may still ask to create its folder or warn,
  // one row at a time in row order.
  for (int row = 0; row < 5; ++row) s.Folders[row] = FolderToStore(row, NormalizedFolder(model_.folders[row].text));
  for (int i = 0; i < 5; ++i) s.Private[i] = model_.privateFields[i].text;
  for (int list = 0; list < 3; ++list)
    if (model_.waits[list].index >= 0) s.Waits[list] = static_cast<std::int16_t>(model_.waits[list].index);
  s.DenColor = model_.checks[kCheckDenColor].checked ? 1 : 0;
  s.Kido = model_.checks[kCheckKido].checked ? 1 : 0;
  s.PatEnd = model_.checks[kCheckPatEnd].checked ? 1 : 0;
  s.KsInfo = model_.checks[kCheckKsInfo].checked ? 1 : 0;
  s.LiveOdds = model_.checks[kCheckLiveOdds].checked ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    const std::string address(Trim(model_.webFields[i].text));
    // An empty address stores that field's default link.
    s.Web[i] = address.empty() ? kDefaultWebLinks[i] : address;
  }
  // AllStorable has already accepted both cap texts, so value_or(0) only stands in for the
  // empty-means-0 reading.
  s.DailyCap = CapValue(model_.caps[0].text).value_or(0);
  s.RaceCap = CapValue(model_.caps[1].text).value_or(0);
  if (model_.patType >= 0) s.PatType = static_cast<std::int16_t>(model_.patType);
  s.HistoryCapture = model_.history.capture.checked ? 1 : 0;
  s.AlertWinFall = static_cast<std::int16_t>(model_.history.limits[kLimitWinFall].value);
  s.AlertShareRise = static_cast<std::int16_t>(model_.history.limits[kLimitShareRise].value);
  s.AlertComboFall = static_cast<std::int16_t>(model_.history.limits[kLimitComboFall].value);
  // A number left as it was shown keeps its stored value to the last digit; the box shows six.
  const auto number = [&](int index, double stored) {
    const ValueNumberField& field = model_.value.numbers[static_cast<std::size_t>(index)];
    // If the box still holds the text ValueText shows, the stored value is kept. For example,
    // Gamma 0.1234567891 shows as "0.123457", so leaving it untouched keeps all its digits instead
    // of rereading the text as 0.123457. Each call reads only its own field of s, so updating
    // Gamma first does not affect the Delta comparison.
    return field.text == ValueText(index, s) ? stored : StoredValueNumber(index, field.text).value_or(stored);
  };
  s.FairModel = static_cast<std::int16_t>(model_.value.model);
  s.Gamma = number(kValueGamma, s.Gamma);
  s.Delta = number(kValueDelta, s.Delta);
  s.Bankroll = static_cast<std::int64_t>(number(kValueBankroll, static_cast<double>(s.Bankroll)));
  s.KellyFraction = number(kValueKelly, s.KellyFraction);

  // A failed save only warns: the in-memory settings keep the new values and the dialog still
  // closes.
  if (SettingsWriteResult written = SaveSettings(state_); !written.ok)
    dialogs_.ShowMessage("設定ファイルを保存できませんでした。\n" + written.error, "", MessageIcon::Warning,
                         MessageButtons::Ok);

  // The state's folder paths are derived from the settings just written, so they are refreshed
  // after them.
  state_.PatDir = s.PatDir();
  state_.OddsDir = s.OddsDir();
  state_.SaveDir = s.SaveDir();

  model_.open = false;
  model_.accepted = true;
  Notify(SettingsDialogChange::Closed);
  return true;
}

void SettingsDialogModel::Cancel() {
  if (!model_.open) return;
  model_.open = false;
  model_.accepted = false;
  Notify(SettingsDialogChange::Closed);
}

std::string SettingsDialogModel::Describe() const {
  std::string text = "frmSet tab=" + std::to_string(model_.currentTab);
  for (const FolderRow& folder : model_.folders) text += " " + folder.frameCaption + "=" + folder.text;
  for (const PrivateField& field : model_.privateFields)
    text += " " + field.name + "=" + (field.text.empty() ? "" : "****");
  text += " PatType=" + std::to_string(model_.patType);
  for (const CheckBox& check : model_.checks) text += " " + check.caption + "=" + (check.checked ? "1" : "0");
  for (const WaitList& wait : model_.waits) text += " wait=" + std::to_string(wait.index);
  for (const WebField& field : model_.webFields) text += " " + field.frameCaption + "=" + field.text;
  text += std::string(" history=") + (model_.history.capture.checked ? "1" : "0");
  for (const HistoryLimitField& field : model_.history.limits) text += " " + std::to_string(field.value);
  for (const CapField& cap : model_.caps) text += " " + cap.frameCaption + "=" + cap.text;
  text += " model=" + std::to_string(model_.value.model);
  for (const ValueNumberField& field : model_.value.numbers) text += " " + field.caption + "=" + field.text;
  // Reports "open", "ok" after Ok, or "cancelled" otherwise.
  text += model_.open ? " open" : (model_.accepted ? " ok" : " cancelled");
  return text;
}

}  // namespace tw
