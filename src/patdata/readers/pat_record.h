#pragma once
// The one fixed-length record of a PAT data file, kept as its raw CP932 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

class MemoryFolder;

// How the last reading of a record's file went.
enum class RecordLoad {
  Read,     // the file held the whole record (a longer file: its record only)
  Missing,  // no such file, or it could not be read
  Short,    // the file ends before the record does: cut off, or still being written
};

// What a file shorter than its record gives.
enum class ShortFile {
  Refuse,         // nothing: the record stays as it was
  PadWithBlanks,  // the bytes there are, the rest of the record blank
};

class PatRecord {
 public:
  // A new record is all blanks.
  explicit PatRecord(std::size_t length);

  std::size_t Length() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

  // Takes the record from bytes: a shorter input leaves the rest blank, a longer one is cut to
  // the record length.
  void SetBytes(std::string_view bytes);

  // Reads the record from the start of the file at path (the name is matched ignoring ASCII
  // case). The record is left as it was when there is no such file or it cannot be read, and
  // when the file is shorter than the record unless shortFile says to pad it. LastLoad() tells
  // the same afterwards. With files, the file is taken from them instead of the disk, by the
  // same rules.
  RecordLoad LoadFile(const std::string& path, ShortFile shortFile = ShortFile::Refuse,
                      const MemoryFolder* files = nullptr);
  // How the last LoadFile went; Missing before the first.
  RecordLoad LastLoad() const { return lastLoad_; }

  // The bytes of a field, cut to the record: never reads outside it.
  std::string_view Field(std::size_t offset, std::size_t width) const;
  // The field decoded to UTF-8, unchanged (see DecodeField).
  std::string Text(std::size_t offset, std::size_t width) const;
  // The field decoded, blanks removed at both ends.
  std::string Trimmed(std::size_t offset, std::size_t width) const;

 private:
  std::string bytes_;
  RecordLoad lastLoad_ = RecordLoad::Missing;
};

}  // namespace tw
