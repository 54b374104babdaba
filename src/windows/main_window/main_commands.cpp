#include "windows/main_window/main_commands.h"

#include <algorithm>
#include <cctype>

#include "automation/pat_driver/pat_driver.h"
#include "bets/bet_amount.h"

namespace tw {
namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr const char* kPatDriverTip = "PATソフトの操作は次の版で使えるようになります";
constexpr const char* kWebLoginTip = "iPAT・A-PATへのログインは次の版で使えるようになります";

void Apply(std::vector<MenuItem>& items, const std::function<bool(const std::string&)>& enabled) {
  for (MenuItem& item : items) {
    if (item.IsSeparator()) continue;
    if (!item.items.empty()) {
      Apply(item.items, enabled);
      item.enabled = std::any_of(item.items.begin(), item.items.end(),
                                 [](const MenuItem& child) { return !child.IsSeparator() && child.enabled; });
      if (!item.enabled && !item.items.empty()) item.tip = LaterCommandTip(item.items.front().id);
      continue;
    }
    item.enabled = enabled(item.id);
    item.tip = item.enabled ? std::string() : LaterCommandTip(item.id);
  }
}

}  // namespace

std::vector<std::vector<ToolBarButton>> MainToolBars() {
  return {
      {{"Toolbar1(1)", "", "bet-file", false, ""},
       {"Toolbar1(2)", "保存", "document-save", false, ""},
       {"Toolbar1(3)", "新規", "document-new", false, ""}},
      {{"Toolbar2(1)", "PAT起動", "pat-start", false, ""},
       {"Toolbar2(2)", "PAT閉じる", "pat-close", false, ""},
       {"Toolbar2(3)", "投票支援ソフト", "support-program", false, ""}},
      {{"Toolbar3(1)", "保存オッズ開く", "archive-open", false, ""},
       {"Toolbar3(2)", "PATオッズ保存", "archive-save", false, ""},
       {"Toolbar3(3)", "開催情報の更新", "view-refresh", false, ""}},
      {{"Toolbar4(1)", "投票要項", "voting-report", false, ""},
       {"Toolbar4(2)", "ヘルプ", "help-contents", false, ""},
       {"Toolbar4(3)", "閉じる", "window-close", false, ""}},
  };
}

bool IsMainWindowCommand(const std::string& id) {
  static const char* const kIds[] = {"Menu_F1(0)",  "Menu_F1(1)",  "Menu_F1(3)",  "Toolbar1(2)", "Toolbar1(3)",
                                     "Toolbar3(2)", "Toolbar3(3)", "Toolbar4(1)", "Toolbar4(2)", "Toolbar4(3)",
                                     "Menu_H1(0)",  "Menu_H1(1)",  "Menu_H1(3)",  "Menu_H1(5)",  "Menu_H1(6)",
                                     "Menu_H1(8)",  "Menu_S1(0)",  "Menu_C"};
  for (const char* known : kIds)
    if (id == known) return true;
  for (const char* prefix : {"Menu_M1(", "Command2(", "Menu_YH(", "Menu_YA(", "Menu_Y3("})
    if (StartsWith(id, prefix)) return true;
  return false;
}

bool IsSupportProgramCommand(const std::string& id) {
  return id == "Toolbar2(3)" || id == "Menu_O1(7)" || id == "Menu_O1(8)";
}

bool IsAutomationCommand(const std::string& id) {
  return PatActionOf(id) >= 0 || id == "Menu_O1(0)" || StartsWith(id, "Menu_L1(");
}

bool IsLaterCommand(const std::string& id) { return !LaterCommandTip(id).empty(); }

std::string LaterCommandTip(const std::string& id) {
  if (id == "Toolbar2(1)" || id == "Toolbar2(2)" || id == "Menu_O1(1)" || id == "Menu_O1(2)" || id == "Menu_O1(4)" ||
      id == "Menu_O1(5)")
    return kPatDriverTip;
  if (id == "Menu_O1(0)" || StartsWith(id, "Menu_L1(")) return kWebLoginTip;
  return {};
}

void SetAmountMenuCaptions(std::vector<MenuItem>& menus, const std::array<std::string, 11>& captions) {
  for (int i = 0; i <= 4; ++i)
    if (MenuItem* item = FindMenuItem(menus, "Menu_M1(" + std::to_string(i) + ")")) {
      item->caption = captions[static_cast<std::size_t>(i)];
      item->enabled = SoldAmount(item->caption).has_value();  // above 999,900 yen nothing is sold
    }
}

void ApplyEnabledState(MainWindowState& model, const std::function<bool(const std::string&)>& enabled) {
  Apply(model.menus, enabled);
  for (auto& bar : model.toolbars)
    for (ToolBarButton& button : bar) {
      // Toolbar1's first button is a picture only.
      button.enabled = button.id != "Toolbar1(1)" && enabled(button.id);
      button.disabledTip = button.enabled ? std::string() : LaterCommandTip(button.id);
    }
}

bool MatchesPatFilePattern(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kExtension = ".jra";
  if (name.size() < prefix.size() + kExtension.size()) return false;
  return EqualsIgnoringCase(name.substr(0, prefix.size()), prefix) &&
         EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

}  // namespace tw
