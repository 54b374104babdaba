#pragma once
// A program folder for the bundled demo day: a copy of the demo's PAT files and settings that read it.
#include <filesystem>
#include <string>

namespace tw {

struct DemoHomeResult {
  bool ok = true;
  std::string error;
  std::filesystem::path settingsFile;
};

// Makes home (with pat/, save/, bet/, vorn/ and Txt/) and its Tarnwick.ini: the demo day's files
// are copied into home/pat/, which PatDir and OddsDir name (the bundled day itself is never
// changed by the program's commands); SaveDir home/save/, PatBet home/bet/, Vorn home/vorn/, KsInfo 1,
// PatType 0; every other field of an existing file is kept. The demo's odds history
// (demoFolder/history/OddsHistory.sqlite) becomes home's when home has none. Refused while the program runs on
// that folder.
DemoHomeResult PrepareDemoHome(const std::filesystem::path& demoFolder, const std::filesystem::path& home);

// The same preparation for a caller that already holds home's instance lock (the desktop program's
// first start on an empty program folder).
DemoHomeResult PrepareDemoHomeLocked(const std::filesystem::path& demoFolder, const std::filesystem::path& home);

}  // namespace tw
