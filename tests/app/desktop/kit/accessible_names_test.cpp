// What screen readers are told a control is: tool-bar buttons by their tool tips or pictures,
// drop-down lists and boxes by names of their own, with nothing on the screen changed.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/desktop/kit/accessible_names.h"
#include "app/desktop/kit/commands.h"

namespace tw {
namespace {

QString Text(QWidget* widget, QAccessible::Text t) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface != nullptr ? iface->text(t) : "(none)";
}

TEST(AccessibleNames, ToolButtonsAreNamedByTheirTipsOrPictures) {
  QWidget window;
  CommandSet commands([](int) {});
  ToolBarButton results{0, "ShowResultsButton", "", "results", true, ""};
  ToolBarButton archive{1, "OpenSavedOddsButton", "保存オッズ読込", "archive-open", false, "次の版で"};
  QToolBar* bar = commands.AddToolBar(&window, 4, {results, archive}, 20);
  QWidget* first = bar->widgetForAction(commands.Action(0));
  QWidget* second = bar->widgetForAction(commands.Action(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Text(first, QAccessible::Name), QString::fromUtf8("成績"));  // no tip: what its picture shows
  EXPECT_EQ(Text(second, QAccessible::Name), QString::fromUtf8("保存オッズ読込"));
  // The tips shown stay as they were, a disabled button's reason included.
  EXPECT_EQ(first->toolTip(), "");
  EXPECT_EQ(second->toolTip(), QString::fromUtf8("保存オッズ読込（次の版で）"));
  // A refresh keeps the names.
  commands.Refresh(std::vector<std::vector<ToolBarButton>>{{results, archive}});
  EXPECT_EQ(Text(first, QAccessible::Name), QString::fromUtf8("成績"));
}

TEST(AccessibleNames, ADropDownListKeepsItsNameAndTellsItsEntry) {
  QWidget window;
  auto* unnamed = new QComboBox(&window);
  auto* combo = new QComboBox(&window);
  for (QComboBox* c : {unnamed, combo}) c->addItems({QString::fromUtf8("開催馬場"), QString::fromUtf8("東京７日")});
  // Asked for before the name, as Qt does while a window is made.
  ASSERT_NE(QAccessible::queryAccessibleInterface(combo), nullptr);
  SetAccessibleName(combo, QString::fromUtf8("開催"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::ComboBox);
  EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("開催"));
  EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8("開催馬場"));
  EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8("開催馬場"));
  combo->setCurrentIndex(1);
  EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8("東京７日"));
  EXPECT_EQ(combo->currentText(), QString::fromUtf8("東京７日"));  // the screen shows the entry as before
  // Its list is its one child; pressing opens and closes it.
  ASSERT_EQ(iface->childCount(), 1);
  EXPECT_EQ(iface->child(0)->object(), static_cast<QObject*>(combo->view()));
  EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
  window.show();
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(combo->view()->isVisible());
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(combo->view()->isVisible());
  // A list without a name of its own is left as Qt makes it: named by its entry on Linux.
  EXPECT_EQ(Text(unnamed, QAccessible::Name), QString::fromUtf8("開催馬場"));
}

TEST(AccessibleNames, ABoxIsNamedWhatItHolds) {
  QWidget window;
  auto* amount = new QLineEdit(QString::fromUtf8("100"), &window);
  SetAccessibleName(amount, QString::fromUtf8("投票額"));
  EXPECT_EQ(Text(amount, QAccessible::Name), QString::fromUtf8("投票額"));
  EXPECT_EQ(Text(amount, QAccessible::Value), "100");
  EXPECT_EQ(amount->text(), "100");
}

}  // namespace
}  // namespace tw
