#include "program/demo_home.h"

#include "analysis/history/odds_history.h"
#include "base/settings/settings.h"
#include "base/text/cp932.h"
#include "base/version.h"
#include "program/app_state.h"
#include "program/folders.h"
#include "program/instance_lock.h"

namespace tw {
namespace {

std::string FolderText(const std::filesystem::path& folder) {
  std::string text = folder.lexically_normal().string();
  EnsureTrailingSeparator(text);
  return text;
}

// Copies the demo day's files (regular files only, never through a link) into the program folder's
// own PAT folder, replacing earlier copies, so that commands which delete or archive PAT files work
// on the copy and never on the bundled day.
std::string CopyDemoDay(const std::filesystem::path& demo, const std::filesystem::path& pat) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(demo, ec))) return "the demo folder " + demo.string() + " does not exist";
  if (fs::is_symlink(fs::symlink_status(pat, ec))) return "the folder " + pat.string() + " is a link; it is left alone";
  fs::create_directories(pat, ec);
  if (ec) return "cannot make the folder " + pat.string() + ": " + ec.message();
  for (fs::directory_iterator it(demo, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const fs::path target = pat / it->path().filename();
    if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
    fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + it->path().string() + ": " + ec.message();
  }
  if (ec) return "cannot read the demo folder " + demo.string() + ": " + ec.message();
  return {};
}

// The demo day's short odds history (demo/history/OddsHistory.sqlite) becomes the program
// folder's history when it has none yet; a history of the user's own is never replaced.
std::string CopyDemoHistory(const std::filesystem::path& demo, const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path source = demo / "history" / "OddsHistory.sqlite";
  const fs::path target = OddsHistory::FileIn(home);
  if (!fs::is_regular_file(fs::symlink_status(source, ec)) || fs::exists(fs::symlink_status(target, ec))) return {};
  fs::copy_file(source, target, ec);
  if (ec) return "cannot copy the demo odds history to " + target.string() + ": " + ec.message();
  return {};
}

}  // namespace

DemoHomeResult PrepareDemoHome(const std::filesystem::path& demoFolder, const std::filesystem::path& home) {
  std::error_code ec;
  const std::filesystem::path demo = std::filesystem::absolute(demoFolder, ec);
  const std::filesystem::path root = std::filesystem::absolute(home, ec);
  if (ec) return {false, "cannot resolve the folders: " + ec.message(), {}};

  // Refused before anything is made: every folder below it goes into the settings file.
  if (BreaksSettingsLine(root.string()))
    return {false, "the folder name holds a line break or NUL, which the settings file cannot hold", {}};
  if (!FitsCp932(root.string()))
    return {false,
            "the folder " + root.string() +
                " cannot be stored in the settings file (its name has characters that code page 932 cannot hold)",
            {}};

  // The outermost folder that preparing would make (the home, or one of its parents).
  std::filesystem::path made;
  for (std::filesystem::path at = root;
       !at.empty() && at != at.parent_path() && !std::filesystem::exists(std::filesystem::symlink_status(at, ec));
       at = at.parent_path())
    made = at;
  DemoHomeResult result;
  {
    auto lock = InstanceLock::Acquire(root);
    if (lock.outcome == InstanceLock::Outcome::HeldByAnother)
      result = {false, "tarnwick is running on " + root.string() + "; close it first", {}};
    else if (lock.outcome == InstanceLock::Outcome::Unavailable)
      result = {false, "cannot use the program folder " + root.string() + ": " + lock.error, {}};
    else
      result = PrepareDemoHomeLocked(demo, root);
  }
  // A failed preparation leaves no folder that it made.
  if (!result.ok && !made.empty()) std::filesystem::remove_all(made, ec);
  return result;
}

DemoHomeResult PrepareDemoHomeLocked(const std::filesystem::path& demoFolder, const std::filesystem::path& home) {
  std::error_code ec;
  const std::filesystem::path demo = std::filesystem::absolute(demoFolder, ec);
  const std::filesystem::path root = std::filesystem::absolute(home, ec);
  if (ec) return {false, "cannot resolve the folders: " + ec.message(), {}};

  const std::filesystem::path file = SettingsFilePath(root);
  Settings settings;
  if (SettingsReadResult read = ReadSettings(file, settings); read.status == SettingsReadStatus::Unreadable)
    return {false, "cannot read the settings file, so it is left as it is: " + read.error, file};
  settings.PatDir() = FolderText(root / "pat");
  settings.OddsDir() = FolderText(root / "pat");
  settings.SaveDir() = FolderText(root / "save");
  settings.PatBet() = FolderText(root / "bet");
  settings.Vorn() = FolderText(root / "vorn");
  settings.KsInfo = 1;
  settings.PatType = 0;
  for (const std::string& folder : settings.Folders)
    if (!FitsCp932(folder) || BreaksSettingsLine(folder))
      return {false,
              "the folder " + folder +
                  " cannot be stored in the settings file (its name has characters that code page 932 cannot hold)",
              file};
  for (const char* sub : {"save", "bet", "vorn", "Txt"}) CreateFolderPath((root / sub).string());
  if (std::string error = CopyDemoDay(demo, root / "pat"); !error.empty()) return {false, error, file};
  if (std::string error = CopyDemoHistory(demo, root); !error.empty()) return {false, error, file};

  SettingsWriteResult written = WriteSettings(file, settings, AppTitleFor(settings.PatType), VersionText());
  if (!written.ok) return {false, written.error, file};
  return {true, {}, file};
}

}  // namespace tw
