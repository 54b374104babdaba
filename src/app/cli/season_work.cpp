/*
 * Provides what the season commands share: a private temporary folder made with mkdtemp and
 * removed with everything in it when the object is destroyed, and an extractor that unpacks each
 * saved archive through the save folder's "Lzh" work folder.
 */
#include "app/cli/season_work.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw::cli {

namespace fs = std::filesystem;

SeasonWorkFolder::SeasonWorkFolder() {
  std::string pattern = (fs::temp_directory_path() / "tarnwick-season-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, so on success pattern holds the
  // path of the folder it made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
  path_ = pattern;
}

SeasonWorkFolder::~SeasonWorkFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

ArchiveExtractor SeasonExtractor(const std::string& saveDir) {
  // saveDir is captured by copy, so the extractor stays usable after the caller's string is gone;
  // each call builds its own folders and archiver.
  return [saveDir](const std::string& archive) {
    SavedOddsFolders folders;
    folders.SaveDir = saveDir;
    folders.WorkDir = fs::path(saveDir) / "Lzh";
    LzhArchiver archiver;
    return SavedOddsExtractor(folders, archiver)(archive);
  };
}

}  // namespace tw::cli
