#pragma once
// What the commands that read a folder of saved archives share (simulate, calibrate): a private
// work folder with an unpack folder inside, and the extractor that fills it.
#include <filesystem>
#include <string>

#include "analysis/verification/archive_batch.h"

namespace tw::cli {

// A private work folder (mode 0700) removed again at the end.
class SeasonWorkFolder {
 public:
  SeasonWorkFolder();
  ~SeasonWorkFolder();
  SeasonWorkFolder(const SeasonWorkFolder&) = delete;
  SeasonWorkFolder& operator=(const SeasonWorkFolder&) = delete;
  // The folder, ending in "/": the SaveDir of a BatchRunner (its "Tmp/" is the unpack folder).
  std::string Dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// Unpacks an archive into saveDir + "Tmp/" with the LZH archiver, through saveDir + "Lzh".
ArchiveExtractor SeasonExtractor(const std::string& saveDir);

}  // namespace tw::cli
