/*
 * Builds the two archive extractors and runs one archive batch: an extractor unpacks an archive to
 * disk or into the runner's memory and notes any failure, then RunBatchFromArchiveFile runs the
 * runner over what was unpacked.
 */
#include "analysis/verification/archive_batch.h"

namespace tw {

ArchiveExtractor SavedOddsExtractor(const SavedOddsFolders& folders, Archiver& archiver,
                                    std::vector<std::string>* errors) {
  // folders is copied into the lambda, but archiver is held by reference and errors by pointer, so
  // both must outlive the extractor.
  return [folders, &archiver, errors](const std::string& archive) {
    const ArchiveResult result = ExtractArchive(folders, archiver, archive);
    if (!result.ok && errors) errors->push_back(archive + ": " + result.error);
    return result;
  };
}

ArchiveExtractor InMemoryExtractor(BatchRunner& runner, ArchiveFilesReader read, std::vector<std::string>* errors) {
  return [&runner, read = std::move(read), errors](const std::string& archive) {
    const ArchiveResult result = ReadArchiveIntoMemory(archive, read, runner.HoldUnpackedFiles());
    if (!result.ok && errors) errors->push_back(archive + ": " + result.error);
    return result;
  };
}

ArchiveResult RunBatchFromArchiveFile(BatchRunner& runner, BatchModel model, const std::string& archivePath,
                                      const ArchiveExtractor& extract) {
  // Emptied before unpacking, so an archive that fails leaves an empty table rather than the
  // previous archive's records.
  runner.Table().Clear();
  ArchiveResult unpacked;
  if (extract) unpacked = extract(archivePath);
  if (unpacked.ok) runner.RunBatchFromUnpackedArchive(model);
  return unpacked;
}

}  // namespace tw
