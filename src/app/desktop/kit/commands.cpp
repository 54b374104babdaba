/*
 * Builds Qt menus and fixed tool bars from the model's MenuItem and ToolBarButton tables, then
 * keeps them in step. Each action is filed by its command number, with menu items and buttons in
 * separate maps, and each menu is filed by name. Every triggered action calls run_ with that
 * number. Refresh walks the tables again and updates only the actions and menus it finds in those
 * maps, so entries added to a table after building are ignored.
 */
#include "app/desktop/kit/commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/desktop/kit/tool_icons.h"
#include "platform/qt/qt_text.h"

namespace tw {

QString CommandTip(const std::string& tip, bool enabled, const std::string& disabledTip) {
  // An enabled command, or one with no reason given, shows its plain tip. With an empty tip the
  // reason stands alone; otherwise tip "Save" with reason "no data" gives "Save（no data）".
  if (enabled || disabledTip.empty()) return Q(tip);
  return Q(tip.empty() ? disabledTip : tip + "（" + disabledTip + "）");
}

void CommandSet::AddMenus(QMenuBar* bar, QMenu* parent, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      // A separator at menu-bar level is dropped, since only a menu can hold one.
      if (parent != nullptr) parent->addSeparator();
      continue;
    }
    if (item.IsMenu()) {
      QMenu* menu = parent != nullptr ? parent->addMenu(Q(item.caption)) : bar->addMenu(Q(item.caption));
      menu->setObjectName(Q(item.name));
      menu->setEnabled(item.enabled);
      menu->setToolTipsVisible(true);
      menu->menuAction()->setToolTip(Q(item.tip));
      menus_[item.name] = menu;
      // Recursion fills the new menu; bar is passed on but is used only at the top level.
      AddMenus(bar, menu, item.items);
      continue;
    }
    QAction* action = parent != nullptr ? parent->addAction(Q(item.caption)) : bar->addAction(Q(item.caption));
    action->setObjectName(Q(item.name));
    action->setEnabled(item.enabled);
    // Menu items use their caption as the tip and item.tip as the reason shown while disabled.
    action->setToolTip(CommandTip(item.caption, item.enabled, item.tip));
    const int command = item.command;
    // A later item with the same command replaces the earlier one in the map, yet both actions
    // remain and both run the command.
    menuActions_[command] = action;
    QObject::connect(action, &QAction::triggered, action, [this, command] { run_(command); });
  }
}

QToolBar* CommandSet::AddToolBar(QWidget* parent, int number, const std::vector<ToolBarButton>& buttons, int iconSize) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString("toolBar%1").arg(number));
  bar->setIconSize(QSize(iconSize, iconSize));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setStyleSheet("QToolBar{border:0;spacing:1px;padding:0}");
  for (const ToolBarButton& button : buttons) {
    QAction* action = bar->addAction(ToolIcon(button.icon, bar->style()), Q(button.tip));
    action->setObjectName(Q(button.name));
    action->setEnabled(button.enabled);
    action->setToolTip(CommandTip(button.tip, button.enabled, button.disabledTip));
    if (QWidget* widget = bar->widgetForAction(action)) {
      widget->setObjectName(Q(button.name));
      // What a screen reader says of the button: its tool tip, or what its picture stands for.
      widget->setAccessibleName(button.tip.empty() ? ToolIconMeaning(button.icon) : Q(button.tip));
    }
    const int command = button.command;
    buttonActions_[command] = action;
    QObject::connect(action, &QAction::triggered, action, [this, command] { run_(command); });
  }
  return bar;
}

void CommandSet::Refresh(const std::vector<MenuItem>& menus) {
  for (const MenuItem& item : menus) {
    if (item.IsSeparator()) continue;
    if (item.IsMenu()) {
      if (QMenu* menu = Menu(item.name)) menu->setEnabled(item.enabled);
    } else if (auto it = menuActions_.find(item.command); it != menuActions_.end()) {
      QAction* action = it->second;
      action->setText(Q(item.caption));
      action->setEnabled(item.enabled);
      action->setToolTip(CommandTip(item.caption, item.enabled, item.tip));
    }
    Refresh(item.items);
  }
}

// Only enabled state and tip change here; unlike menu items, a button's text is never updated.
void CommandSet::Refresh(const std::vector<std::vector<ToolBarButton>>& toolbars) {
  for (const auto& bar : toolbars)
    for (const ToolBarButton& button : bar)
      if (auto it = buttonActions_.find(button.command); it != buttonActions_.end()) {
        QAction* action = it->second;
        action->setEnabled(button.enabled);
        action->setToolTip(CommandTip(button.tip, button.enabled, button.disabledTip));
      }
}

// For a command with both a menu item and a button, the menu item is returned.
QAction* CommandSet::Action(int command) const {
  if (auto it = menuActions_.find(command); it != menuActions_.end()) return it->second;
  auto it = buttonActions_.find(command);
  return it == buttonActions_.end() ? nullptr : it->second;
}

QMenu* CommandSet::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace tw
