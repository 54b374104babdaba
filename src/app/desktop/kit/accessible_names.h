#pragma once
// Names that say what a control is for, for screen readers and test robots ("開催" for the
// meeting selector, "投票額" for the amount box), where the control's own text only says what it
// holds. Nothing on the screen changes.
#include <QString>

class QWidget;

namespace tw {

// Gives the control its accessible name. A drop-down list keeps the name too (Qt on Linux would
// otherwise name it by its current entry, which it then tells as its description and value).
void SetAccessibleName(QWidget* control, const QString& name);

}  // namespace tw
