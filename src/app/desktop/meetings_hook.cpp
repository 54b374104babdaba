/*
 * Makes the LoadMeetings hook: a closure sharing one meeting table and race state across calls.
 * Each call reloads them, copies a non-empty selector list into the state with the first entry
 * chosen, and refreshes any window. Without TW_HAVE_MEETINGS it returns an empty function.
 */
#include "app/desktop/meetings_hook.h"

#include "app/desktop/main_window.h"
#ifdef TW_HAVE_MEETINGS
#include "patdata/meetings/meetings.h"
#endif

namespace tw {

std::function<void(AppState&, int)> MakeLoadMeetingsHook(const std::function<MainWindow*()>& window) {
#ifdef TW_HAVE_MEETINGS
  struct Lists {
    MeetingTable meetings;
    RaceState race;
  };
  auto lists = std::make_shared<Lists>();
  return [lists, window](AppState& state, int ksInfo) {
    LoadMeetings(ksInfo, lists->meetings, state.PatDir, state.OddsDir, lists->race);
    // An empty reload leaves the previous items and index in place.
    if (!lists->meetings.SelectorItems.empty()) {
      state.mainWindow.combo1Items = lists->meetings.SelectorItems;
      state.mainWindow.combo1Index = 0;
    }
    if (MainWindow* w = window ? window() : nullptr) w->RefreshSelectors();
  };
#else
  (void)window;
  return {};
#endif
}

}  // namespace tw
