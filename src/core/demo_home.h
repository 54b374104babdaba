#pragma once
// A program folder for the bundled demo day: settings that read the demo's PAT files.
#include <filesystem>
#include <string>

namespace tw {

struct DemoHomeResult {
  bool ok = true;
  std::string error;
  std::filesystem::path settingsFile;
};

// Makes home (with save/, bet/, vorn/ and Txt/) and its Tarnwick.ini: PatDir and OddsDir the
// absolute demo folder, SaveDir home/save/, PatBet home/bet/, Vorn home/vorn/, KsInfo 1,
// PatType 0; every other field of an existing file is kept. Refused while the program runs on
// that folder.
DemoHomeResult PrepareDemoHome(const std::filesystem::path& demoFolder, const std::filesystem::path& home);

}  // namespace tw
