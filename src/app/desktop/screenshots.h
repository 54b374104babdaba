#pragma once
// `tarnwick --screenshots DIR`: the program as a user sees it, one PNG per window, drawn by the
// real widgets. The first meeting's race 11 is chosen and a few bets are collected so that the
// pictures show a working day; nothing is written into the program folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/desktop_session.h"

namespace tw {

// Another window's picture: the window opens it, saves it with SaveWidgetPicture and closes it.
struct Screenshot {
  std::string file;  // "settings.png"
  std::function<bool(DesktopSession&, const std::filesystem::path&)> take;
};
std::vector<Screenshot>& ExtraScreenshots();
bool SaveWidgetPicture(QWidget& widget, const std::filesystem::path& file);

bool WriteScreenshots(DesktopSession& session, AppState& state, const std::filesystem::path& folder);

}  // namespace tw
