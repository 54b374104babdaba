#pragma once
#include "platform/beep.h"

namespace tw {

// Counts the beeps.
class FakeBeeper : public Beeper {
 public:
  int beeps = 0;
  void Beep() override { ++beeps; }
};

}  // namespace tw
