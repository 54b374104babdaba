/*
 * Builds a PatAccessSource that copies the PAT folder, numbers, password and waits from the state
 * each time it is called.
 */
#include "program/pat_access.h"

namespace tw {

PatAccessSource PatAccessOf(const AppState& state) {
  // Captures the state by reference, so each call reads the current settings.
  return [&state] {
    PatAccess access;
    access.patDir = state.PatDir;
    access.patNum = state.settings.PatNum();
    access.passWord = state.settings.PassWord();
    access.waitStart = state.settings.WaitStart();
    access.waitSend = state.settings.WaitSend();
    return access;
  };
}

}  // namespace tw
