#pragma once
// The batch over a saved-odds archive: the archive is unpacked into the unpack folder
// (SaveDir + "Tmp/") and its races are run from there.
#include <functional>
#include <string>
#include <vector>

#include "analysis/verification/batch_run.h"
#include "patdata/saved/saved_odds.h"

namespace tw {

class Archiver;

// Unpacks an archive into the unpack folder (SaveDir + "Tmp/"); not ok (with the reason) when it
// could not.
using ArchiveExtractor = std::function<ArchiveResult(const std::string& archivePath)>;

// The extractor of the saved-odds module (ExtractArchive) over an archiver. Errors also go to
// errors when given.
ArchiveExtractor SavedOddsExtractor(const SavedOddsFolders& folders, Archiver& archiver,
                                    std::vector<std::string>* errors = nullptr);

// An extractor that unpacks each archive into the runner's memory (BatchRunner::HoldUnpackedFiles)
// with ReadArchiveIntoMemory: the batch reads the files SavedOddsExtractor would leave in the
// unpack folder, and nothing is written to disk or read back. Errors also go to errors when given.
ArchiveExtractor InMemoryExtractor(BatchRunner& runner, ArchiveFilesReader read,
                                   std::vector<std::string>* errors = nullptr);

// Runs the batch over the races of an archive the caller names (the command line, the season):
// the table is emptied first; the result is the unpacking's, and when the archive could not be
// unpacked no race is run.
ArchiveResult RunBatchFromArchiveFile(BatchRunner& runner, BatchModel model, const std::string& archivePath,
                                      const ArchiveExtractor& extract);

}  // namespace tw
