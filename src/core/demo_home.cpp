/*
 * Resolves both folders to absolute paths and takes the instance lock on home, holding it in a
 * local until return so no instance starts there while the settings are rewritten. The existing
 * settings are read, the folder fields and two numeric fields overwritten, every folder checked
 * against code page 932, the subfolders created and the file written.
 */
#include "core/demo_home.h"

#include "core/app_state.h"
#include "core/folders.h"
#include "core/instance_lock.h"
#include "core/settings.h"
#include "core/text/cp932.h"
#include "core/version.h"

namespace tw {
namespace {

std::string FolderText(const std::filesystem::path& folder) {
  // lexically_normal removes "." and ".." steps from the path text before the separator is
  // ensured.
  std::string text = folder.lexically_normal().string();
  EnsureTrailingSeparator(text);
  return text;
}

}  // namespace

DemoHomeResult PrepareDemoHome(const std::filesystem::path& demoFolder, const std::filesystem::path& home) {
  std::error_code ec;
  const std::filesystem::path demo = std::filesystem::absolute(demoFolder, ec);
  const std::filesystem::path root = std::filesystem::absolute(home, ec);
  if (ec) return {false, "cannot resolve the folders: " + ec.message(), {}};

  auto lock = InstanceLock::Acquire(root);
  if (lock.outcome == InstanceLock::Outcome::HeldByAnother)
    return {false, "tarnwick is running on " + root.string() + "; close it first", {}};
  if (lock.outcome == InstanceLock::Outcome::Unavailable)
    return {false, "cannot use the program folder " + root.string(), {}};

  const std::filesystem::path file = SettingsFilePath(root);
  Settings settings;
  if (SettingsReadResult read = ReadSettings(file, settings); read.status == SettingsReadStatus::Unreadable)
    return {false, "cannot read the settings file, so it is left as it is: " + read.error, file};
  settings.PatDir() = FolderText(demo);
  settings.OddsDir() = FolderText(demo);
  settings.SaveDir() = FolderText(root / "save");
  settings.PatBet() = FolderText(root / "bet");
  settings.Vorn() = FolderText(root / "vorn");
  settings.KsInfo = 1;
  settings.PatType = 0;
  // The check runs before any subfolder is created or the file written, so a refused name leaves
  // the settings file as it was.
  for (const std::string& folder : settings.Folders)
    if (!FitsCp932(folder))
      return {false, "the folder " + folder + " cannot be stored in the settings file (its name has characters that code page 932 cannot hold)", file};
  for (const char* sub : {"save", "bet", "vorn", "Txt"}) CreateFolderPath((root / sub).string());

  SettingsWriteResult written = WriteSettings(file, settings, AppTitleFor(settings.PatType), VersionText());
  if (!written.ok) return {false, written.error, file};
  return {true, {}, file};
}

}  // namespace tw
