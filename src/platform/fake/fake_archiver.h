#pragma once
// Records archive requests and answers from queues; touches no file.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archiver.h"

namespace tw {

struct ArchiverCall {
  std::string operation;  // "MoveFolderIntoArchive", "ExtractAll" or "List"
  std::filesystem::path archive;
  std::filesystem::path folder;  // empty for List
};

class FakeArchiver : public Archiver {
 public:
  std::vector<ArchiverCall> calls;
  // Results, front first; success when nothing is queued.
  std::deque<ArchiveResult> results;
  // Entry lists that List answers, front first; no entries when nothing is queued.
  std::deque<std::vector<ArchiveEntry>> listings;

  ArchiveResult MoveFolderIntoArchive(const std::filesystem::path& archive,
                                      const std::filesystem::path& folder) override;
  ArchiveResult ExtractAll(const std::filesystem::path& archive, const std::filesystem::path& targetFolder) override;
  ArchiveResult List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries) override;

 private:
  ArchiveResult NextResult();
};

}  // namespace tw
