#pragma once
// What the PAT drivers read of the settings, read anew for each request so that a change in the
// settings dialog counts from the next request on.
#include "automation/pat/pat_automation.h"
#include "program/app_state.h"

namespace tw {

// The folder, the numbers and the waits of the run's settings; state must outlive the source.
PatAccessSource PatAccessOf(const AppState& state);

}  // namespace tw
