#pragma once
// Every scripted fake in one bundle, for tests that need several services.
#include "platform/fake/fake_archiver.h"
#include "platform/fake/fake_beep.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_help_viewer.h"
#include "platform/fake/fake_progress.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_window_service.h"

namespace tw {

struct FakePlatform {
  FakeDialogs dialogs;
  FakeBeeper beeper;
  FakeProgress progress;
  FakeClock clock;
  FakeShell shell;
  FakeHelpViewer help;
  FakeArchiver archiver;
  FakeWindowService windows;
};

}  // namespace tw
