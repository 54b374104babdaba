#include "patdata/readers/pat_record.h"

#include <fstream>

#include "core/text/numbers.h"
#include "patdata/readers/field_text.h"
#include "patdata/readers/find_file.h"

namespace tw {

PatRecord::PatRecord(std::size_t length) : bytes_(length, ' ') {}

void PatRecord::SetBytes(std::string_view bytes) {
  const std::size_t n = bytes.size() < bytes_.size() ? bytes.size() : bytes_.size();
  bytes_.replace(0, n, bytes.data(), n);
  bytes_.replace(n, bytes_.size() - n, bytes_.size() - n, ' ');
}

bool PatRecord::LoadFile(const std::string& path) {
  const std::optional<std::string> found = FindFileIgnoringCase(path);
  if (!found) return false;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return false;
  std::string buffer(bytes_.size(), ' ');
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  if (in.bad()) return false;
  SetBytes(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  return true;
}

std::string_view PatRecord::Field(std::size_t offset, std::size_t width) const {
  if (offset >= bytes_.size()) return {};
  return std::string_view(bytes_).substr(offset, width);
}

std::string PatRecord::Text(std::size_t offset, std::size_t width) const { return DecodeField(Field(offset, width)); }

std::string PatRecord::Trimmed(std::size_t offset, std::size_t width) const {
  return std::string(Trim(Text(offset, width)));
}

}  // namespace tw
