/*
 * Stands in for the archiver: each operation logs an ArchiverCall naming itself, then answers with
 * the next queued result, and List also hands out the next queued entry list.
 */
#include "platform/fake/fake_archiver.h"

namespace tw {

ArchiveResult FakeArchiver::NextResult() {
  // An empty queue yields a default-constructed ArchiveResult, which the header treats as success.
  if (results.empty()) return {};
  ArchiveResult result = results.front();
  results.pop_front();
  return result;
}

ArchiveResult FakeArchiver::MoveFolderIntoArchive(const std::filesystem::path& archive,
                                                  const std::filesystem::path& folder) {
  calls.push_back({"MoveFolderIntoArchive", archive, folder});
  return NextResult();
}

ArchiveResult FakeArchiver::ExtractAll(const std::filesystem::path& archive,
                                       const std::filesystem::path& targetFolder) {
  calls.push_back({"ExtractAll", archive, targetFolder});
  return NextResult();
}

ArchiveResult FakeArchiver::List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries) {
  calls.push_back({"List", archive, {}});
  // Cleared first, so with no listing queued the caller gets no entries rather than what it passed
  // in.
  entries.clear();
  if (!listings.empty()) {
    entries = listings.front();
    listings.pop_front();
  }
  return NextResult();
}

}  // namespace tw
