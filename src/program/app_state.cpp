#include "program/app_state.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tw {

std::filesystem::path ProgramFolderFrom(const char* tarnwickHome, const char* home) {
  if (tarnwickHome != nullptr && *tarnwickHome != '\0') return std::filesystem::path(tarnwickHome);
  std::filesystem::path base;
  if (home != nullptr && *home != '\0') {
    base = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    base = pw->pw_dir;
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / ".local" / "share" / "tarnwick";
}

std::filesystem::path ProgramFolder() { return ProgramFolderFrom(std::getenv("TARNWICK_HOME"), std::getenv("HOME")); }

std::string AppTitleFor(int patType) {
  std::string title = "Tarnwick for PAT";
  switch (patType) {
    case 0:
      return title + " v50";
    case 1:
      return title + "98/95";
    case 2:
      return title + "95";
    default:
      return title;
  }
}

SettingsWriteResult SaveSettings(const AppState& state) {
  if (!state.settingsWritable)
    return {false, state.SettingsFile().string() + ": 起動時に読み込めなかったため書き換えませんでした"};
  return WriteSettings(state.SettingsFile(), state.settings, state.AppTitle, state.VersionText);
}

}  // namespace tw
