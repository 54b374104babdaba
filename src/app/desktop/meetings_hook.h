#pragma once
// The meeting list behind the main window's meeting selector.
#include <functional>
#include <memory>

#include "core/app_state.h"

namespace tw {

class MainWindow;

// The LoadMeetings hook of start-up and of the "開催情報の更新" button: builds the day's meetings
// from the settings' folders and fills the selector model (then the window, when there is one).
// Empty when the meeting list is not part of this build.
std::function<void(AppState&, int)> MakeLoadMeetingsHook(const std::function<MainWindow*()>& window);

}  // namespace tw
