#pragma once
// How the odds history keeps a snapshot's files: one blob per snapshot, either every file whole (a
// key frame) or each file against the file of the same name in the race's previous snapshot (a
// delta) as the bytes that differ: the XOR of the two versions, its runs of zeros left out. A file
// that did not change costs a few bytes of its blob. The numbers that say where the runs are and
// the bytes themselves are kept apart, and the whole blob is one raw deflate stream, so the files
// of a snapshot share one dictionary and reading a race's morning inflates one stream a snapshot.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/history/odds_snapshot.h"

namespace tw::history {

// A stored blob that does not decode: the database was changed behind the store's back.
class BlobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EncodedSnapshot {
  std::size_t size = 0;  // the length of the inflated form, kept beside the blob
  std::string data;      // raw deflate
};

// files (in name order) against base (the previous snapshot's files in name order; empty for a key
// frame).
EncodedSnapshot EncodeSnapshot(const std::vector<SnapshotFile>& files, const std::vector<SnapshotFile>& base);

// Decodes blobs one after another with one inflate state (a race's series decodes two hundred).
class SnapshotDecoder {
 public:
  SnapshotDecoder();
  ~SnapshotDecoder();
  SnapshotDecoder(const SnapshotDecoder&) = delete;
  SnapshotDecoder& operator=(const SnapshotDecoder&) = delete;

  // The files of a snapshot encoded against base (empty for a key frame), into files (its
  // strings reused). Throws BlobError.
  void Decode(std::string_view data, std::size_t size, const std::vector<SnapshotFile>& base,
              std::vector<SnapshotFile>& files);

 private:
  struct State;
  State* state_;
  std::string inflated_;
};

}  // namespace tw::history
