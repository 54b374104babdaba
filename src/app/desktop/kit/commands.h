#pragma once
// The menus and tool bars of a window, built from its model's command table: captions, tool tips,
// enabled states and object names come from the model, and every action runs the model's command.
// The window decides nothing.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program/command_table.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tw {

// A command's tool tip; a disabled one says why it is not available, after the tip.
QString CommandTip(const std::string& tip, bool enabled, const std::string& disabledTip);

class CommandSet {
 public:
  // run gets the command's enum value.
  explicit CommandSet(std::function<void(int command)> run) : run_(std::move(run)) {}

  // Adds the items below parent, or as the menu bar's own menus when parent is null.
  void AddMenus(QMenuBar* bar, QMenu* parent, const std::vector<MenuItem>& items);
  // A fixed tool bar "toolBarN" with the buttons' pictures (iconSize pixels square); each button's
  // accessible name is its tool tip, or what its picture stands for where it has none.
  QToolBar* AddToolBar(QWidget* parent, int number, const std::vector<ToolBarButton>& buttons, int iconSize);

  // Captions, enabled states and tool tips as the model has them now.
  void Refresh(const std::vector<MenuItem>& menus);
  void Refresh(const std::vector<std::vector<ToolBarButton>>& toolbars);

  // A command's menu item, or its tool-bar button where it has no menu item; null when it has none.
  QAction* Action(int command) const;
  template <typename Command>
  QAction* Action(Command command) const {
    return Action(static_cast<int>(command));
  }
  // A menu by its name.
  QMenu* Menu(const std::string& name) const;

 private:
  std::function<void(int)> run_;
  std::map<int, QAction*> menuActions_;
  std::map<int, QAction*> buttonActions_;
  std::map<std::string, QMenu*> menus_;
};

}  // namespace tw
