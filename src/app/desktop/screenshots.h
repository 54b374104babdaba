#pragma once
// `tarnwick --screenshots DIR`: the program as a user sees it, one PNG per window, drawn by the
// real widgets. The first meeting's race 11 is chosen and a few bets are collected so that the
// pictures show a working day; nothing is written into the program folder. With a season folder
// (saved archives), the season window runs over it and is drawn too.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/desktop_session.h"

namespace tw {

bool WriteScreenshots(DesktopSession& session, AppState& state, const std::filesystem::path& folder,
                      const std::filesystem::path& seasonFolder = {});

}  // namespace tw
