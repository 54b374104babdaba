#pragma once
// A window's commands, declared once: one row per command with where it appears (a menu, a tool
// bar or both), its caption, tool tip and picture, when it can run and what it does. The menus and
// tool bars that the desktop draws are built from the rows, and a test runs a command by its enum
// value, exactly as a click does.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

// A menu entry as the desktop draws it: a command, a sub-menu (items) or a separator.
struct MenuItem {
  int command = -1;     // the window's command enum value; -1 for a sub-menu or a separator
  std::string name;     // English object name for tests and accessibility ("AddBets", "OddsMenu")
  std::string caption;  // "-" for a separator
  bool enabled = false;
  std::vector<MenuItem> items;  // a sub-menu
  std::string tip;              // why a disabled item is not available
  bool IsSeparator() const { return caption == "-"; }
  bool IsMenu() const { return command < 0 && !IsSeparator(); }
};

// A tool-bar button as the desktop draws it.
struct ToolBarButton {
  int command = -1;
  std::string name;  // the object name of the button ("AddBetsButton")
  std::string tip;
  std::string icon;  // the name of the picture in the program's icon set
  bool enabled = false;
  std::string disabledTip;  // why it is not available
};

// How a menu's own enabled state follows its items.
enum class MenuEnabled { Always, WhenAnyItemIs };

// The rows of one window's commands, of the window's own enum type Command.
template <typename Command>
class CommandTable {
 public:
  struct Row {
    Command command;
    std::string name;  // English, names the menu item (name) and the tool-bar button (name + "Button")
    // In a menu: the name of a menu declared with AddMenu and the item's caption; an empty menu
    // with a caption puts the item on the menu bar itself; no caption, no menu item.
    std::string menu;
    std::string caption;
    std::function<std::string()> captionNow;  // a caption that changes (it replaces caption)
    bool separatorBefore = false;
    // On a tool bar (1, 2, ...; 0 for none): the button's tool tip and picture.
    int toolBar = 0;
    std::string tip;
    std::string icon;
    std::string shortcut;                         // a key sequence in portable text ("Ctrl+S"); none when empty
    std::function<bool()> enabled;                // always when not set
    std::function<std::string()> whyUnavailable;  // added to the tool tip of a disabled command
    std::function<bool()> run;                    // true when the window is to close
  };

  // Declares a menu under parent (the menu bar when parent is empty), in the order of all rows.
  void AddMenu(std::string name, std::string caption, std::string parent = {}, bool separatorBefore = false,
               MenuEnabled enabled = MenuEnabled::Always) {
    entries_.push_back(Entry{true, menus_.size()});
    menus_.push_back(MenuRow{std::move(name), std::move(caption), std::move(parent), separatorBefore, enabled});
  }
  void Add(Row row) {
    entries_.push_back(Entry{false, rows_.size()});
    rows_.push_back(std::move(row));
  }

  const std::vector<Row>& Rows() const { return rows_; }
  const Row* Find(Command command) const {
    for (const Row& row : rows_)
      if (row.command == command) return &row;
    return nullptr;
  }
  Row* Find(Command command) {
    for (Row& row : rows_)
      if (row.command == command) return &row;
    return nullptr;
  }

  bool Enabled(Command command) const {
    const Row* row = Find(command);
    return row != nullptr && IsEnabled(*row);
  }
  // Runs an enabled command; true when the window is to close.
  bool Run(Command command) const {
    const Row* row = Find(command);
    if (row == nullptr || !IsEnabled(*row) || !row->run) return false;
    return row->run();
  }

  // The menu bar as it stands now.
  std::vector<MenuItem> Menus() const { return MenuItems({}); }

  // The tool bars 1..n as they stand now.
  std::vector<std::vector<ToolBarButton>> ToolBars() const {
    std::vector<std::vector<ToolBarButton>> bars;
    for (const Row& row : rows_) {
      if (row.toolBar <= 0) continue;
      if (static_cast<int>(bars.size()) < row.toolBar) bars.resize(static_cast<std::size_t>(row.toolBar));
      ToolBarButton button;
      button.command = static_cast<int>(row.command);
      button.name = row.name + "Button";
      button.tip = row.tip;
      button.icon = row.icon;
      button.enabled = IsEnabled(row);
      if (!button.enabled && row.whyUnavailable) button.disabledTip = row.whyUnavailable();
      bars[static_cast<std::size_t>(row.toolBar - 1)].push_back(std::move(button));
    }
    return bars;
  }

 private:
  struct MenuRow {
    std::string name;
    std::string caption;
    std::string parent;
    bool separatorBefore = false;
    MenuEnabled enabled = MenuEnabled::Always;
  };
  struct Entry {
    bool isMenu = false;
    std::size_t index = 0;
  };

  static bool IsEnabled(const Row& row) { return !row.enabled || row.enabled(); }

  std::vector<MenuItem> MenuItems(const std::string& parent) const {
    std::vector<MenuItem> items;
    auto separator = [&items] {
      MenuItem line;
      line.caption = "-";
      items.push_back(std::move(line));
    };
    for (const Entry& entry : entries_) {
      if (entry.isMenu) {
        const MenuRow& menu = menus_[entry.index];
        if (menu.parent != parent) continue;
        if (menu.separatorBefore) separator();
        MenuItem item;
        item.name = menu.name;
        item.caption = menu.caption;
        item.items = MenuItems(menu.name);
        item.enabled = true;
        if (menu.enabled == MenuEnabled::WhenAnyItemIs) {
          item.enabled = false;
          for (const MenuItem& child : item.items)
            item.enabled = item.enabled || (!child.IsSeparator() && child.enabled);
          if (!item.enabled && !item.items.empty()) item.tip = item.items.front().tip;
        }
        items.push_back(std::move(item));
        continue;
      }
      const Row& row = rows_[entry.index];
      if ((row.caption.empty() && !row.captionNow) || row.menu != parent) continue;
      if (row.separatorBefore) separator();
      MenuItem item;
      item.command = static_cast<int>(row.command);
      item.name = row.name;
      item.caption = row.captionNow ? row.captionNow() : row.caption;
      item.enabled = IsEnabled(row);
      if (!item.enabled && row.whyUnavailable) item.tip = row.whyUnavailable();
      items.push_back(std::move(item));
    }
    return items;
  }

  std::vector<Entry> entries_;
  std::vector<MenuRow> menus_;
  std::vector<Row> rows_;
};

// Finds a command's menu item, or a menu by its name, anywhere in the menus; null when none is.
const MenuItem* FindMenuItem(const std::vector<MenuItem>& menus, int command);
MenuItem* FindMenuItem(std::vector<MenuItem>& menus, int command);
const MenuItem* FindMenu(const std::vector<MenuItem>& menus, const std::string& name);
template <typename Command, typename = std::enable_if_t<std::is_enum_v<Command>>>
const MenuItem* FindMenuItem(const std::vector<MenuItem>& menus, Command command) {
  return FindMenuItem(menus, static_cast<int>(command));
}

}  // namespace tw
