#include "app/desktop/kit/commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/desktop/kit/tool_icons.h"
#include "platform/qt/qt_text.h"

namespace tw {

QString CommandObjectName(const std::string& id) {
  QString name = Q(id);
  name.replace('(', '_');
  name.remove(')');
  return name;
}

QString CommandTip(const std::string& tip, bool enabled, const std::string& disabledTip) {
  if (enabled || disabledTip.empty()) return Q(tip);
  return Q(tip.empty() ? disabledTip : tip + "（" + disabledTip + "）");
}

void CommandSet::AddMenus(QMenuBar* bar, QMenu* parent, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      if (parent != nullptr) parent->addSeparator();
      continue;
    }
    if (!item.items.empty()) {
      QMenu* menu = parent != nullptr ? parent->addMenu(Q(item.caption)) : bar->addMenu(Q(item.caption));
      menu->setObjectName(CommandObjectName(item.id));
      menu->setEnabled(item.enabled);
      menu->setToolTipsVisible(true);
      menu->menuAction()->setToolTip(Q(item.tip));
      menus_[item.id] = menu;
      AddMenus(bar, menu, item.items);
      continue;
    }
    QAction* action = parent != nullptr ? parent->addAction(Q(item.caption)) : bar->addAction(Q(item.caption));
    action->setObjectName(CommandObjectName(item.id));
    action->setEnabled(item.enabled);
    action->setToolTip(CommandTip(item.caption, item.enabled, item.tip));
    const std::string id = item.id;
    actions_[id] = action;
    QObject::connect(action, &QAction::triggered, action, [this, id] { run_(id); });
  }
}

QToolBar* CommandSet::AddToolBar(QWidget* parent, int number, const std::vector<ToolBarButton>& buttons, int iconSize) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString("Toolbar%1").arg(number));
  bar->setIconSize(QSize(iconSize, iconSize));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setStyleSheet("QToolBar{border:0;spacing:1px;padding:0}");
  for (const ToolBarButton& button : buttons) {
    QAction* action = bar->addAction(ToolIcon(button.icon, bar->style()), Q(button.tip));
    action->setObjectName(CommandObjectName(button.id));
    action->setEnabled(button.enabled);
    action->setToolTip(CommandTip(button.tip, button.enabled, button.disabledTip));
    if (QWidget* widget = bar->widgetForAction(action)) {
      widget->setObjectName(CommandObjectName(button.id));
      // What a screen reader says of the button: its tool tip, or what its picture stands for.
      widget->setAccessibleName(button.tip.empty() ? ToolIconMeaning(button.icon) : Q(button.tip));
    }
    const std::string id = button.id;
    actions_[id] = action;
    QObject::connect(action, &QAction::triggered, action, [this, id] { run_(id); });
  }
  return bar;
}

void CommandSet::Refresh(const std::vector<MenuItem>& menus) {
  for (const MenuItem& item : menus) {
    if (QAction* action = Action(item.id)) {
      action->setText(Q(item.caption));
      action->setEnabled(item.enabled);
      action->setToolTip(CommandTip(item.caption, item.enabled, item.tip));
    } else if (QMenu* menu = Menu(item.id)) {
      menu->setEnabled(item.enabled);
    }
    Refresh(item.items);
  }
}

void CommandSet::Refresh(const std::vector<std::vector<ToolBarButton>>& toolbars) {
  for (const auto& bar : toolbars)
    for (const ToolBarButton& button : bar)
      if (QAction* action = Action(button.id)) {
        action->setEnabled(button.enabled);
        action->setToolTip(CommandTip(button.tip, button.enabled, button.disabledTip));
      }
}

QAction* CommandSet::Action(const std::string& id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* CommandSet::Menu(const std::string& id) const {
  auto it = menus_.find(id);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace tw
