#include "app/desktop/kit/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>

namespace tw {
namespace {

// A drop-down list with a name of its own: the name says what it chooses, the value and the
// description what it shows now. It opens and closes its list as Qt's own does; the list is
// its one child.
class NamedComboAccessible final : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == Combo()->view() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return Combo()->accessibleName();
      case QAccessible::Value:
      case QAccessible::Description:
        return Combo()->currentText();
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) return;
    if (Combo()->view()->isVisible())
      Combo()->hidePopup();
    else
      Combo()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboFactory(const QString&, QObject* object) {
  auto* combo = qobject_cast<QComboBox*>(object);
  if (combo == nullptr || combo->isEditable() || combo->accessibleName().isEmpty()) return nullptr;
  return new NamedComboAccessible(combo);
}

constexpr const char* kNamedProperty = "tw_accessible_name";

}  // namespace

void SetAccessibleName(QWidget* control, const QString& name) {
  auto* combo = qobject_cast<QComboBox*>(control);
  if (combo != nullptr) {
    static const bool installed = [] {
      QAccessible::installFactory(&NamedComboFactory);
      return true;
    }();
    (void)installed;
  }
  control->setAccessibleName(name);
  if (combo == nullptr || combo->property(kNamedProperty).toBool()) return;
  combo->setProperty(kNamedProperty, true);
  // An interface asked for while the list was being filled, before the name, names the list by
  // its entry: it goes, and the next question gets the named one.
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(combo);
      known != nullptr && dynamic_cast<NamedComboAccessible*>(known) == nullptr)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  // The entry shown is the description: a new one is announced.
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(combo, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  });
}

}  // namespace tw
