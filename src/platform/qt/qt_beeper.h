/*
 * Beeper that sounds the desktop's standard alert through Qt.
 */
#pragma once
#include <QApplication>

#include "platform/beep.h"

namespace tw {

class QtBeeper : public Beeper {
 public:
  void Beep() override { QApplication::beep(); }
};

}  // namespace tw
