#pragma once
// The menus and tool bars of a window, built from its model's menu items and tool-bar buttons:
// captions, tool tips, enabled states and object names come from the model, and every action
// runs the model's command by id. The window decides nothing.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program/main_window_state.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tw {

// "Toolbar6(1)" -> "Toolbar6_1": object names that tests and scripts can ask for.
QString CommandObjectName(const std::string& id);
// A command's tool tip; a disabled one says why it is not available, after the tip.
QString CommandTip(const std::string& tip, bool enabled, const std::string& disabledTip);

class CommandSet {
 public:
  explicit CommandSet(std::function<void(const std::string& id)> run) : run_(std::move(run)) {}

  // Adds the items below parent, or as the menu bar's own menus when parent is null.
  void AddMenus(QMenuBar* bar, QMenu* parent, const std::vector<MenuItem>& items);
  // A fixed tool bar "ToolbarN" with the buttons' pictures (iconSize pixels square); each button's
  // accessible name is its tool tip, or what its picture stands for where it has none.
  QToolBar* AddToolBar(QWidget* parent, int number, const std::vector<ToolBarButton>& buttons, int iconSize);

  // Captions, enabled states and tool tips as the model has them now.
  void Refresh(const std::vector<MenuItem>& menus);
  void Refresh(const std::vector<std::vector<ToolBarButton>>& toolbars);

  QAction* Action(const std::string& id) const;
  QMenu* Menu(const std::string& id) const;

 private:
  std::function<void(const std::string&)> run_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
};

}  // namespace tw
