#pragma once
// The one fixed-length record of a PAT data file, kept as its raw CP932 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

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
  // case). Returns false, leaving the record as it was, when there is no such file or it cannot
  // be read.
  bool LoadFile(const std::string& path);

  // The bytes of a field, cut to the record: never reads outside it.
  std::string_view Field(std::size_t offset, std::size_t width) const;
  // The field decoded to UTF-8, unchanged (see DecodeField).
  std::string Text(std::size_t offset, std::size_t width) const;
  // The field decoded, blanks removed at both ends.
  std::string Trimmed(std::size_t offset, std::size_t width) const;

 private:
  std::string bytes_;
};

}  // namespace tw
