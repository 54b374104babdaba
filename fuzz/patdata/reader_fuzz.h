#pragma once
// Shared body of the reader fuzz targets: the input becomes a record, and every property of the
// reader is read through its JSON form, which must be valid UTF-8 (dump() throws otherwise).
//
// Input: a record's bytes as they are; or, when the first byte is 0xFF, two bytes of offset and
// the rest written at that offset into a blank record, so the tail of long records is reached
// even with short inputs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw::fuzz {

inline std::string RecordFrom(const std::uint8_t* data, std::size_t size, std::size_t length) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (size >= 3 && data[0] == 0xFF) {
    const std::size_t offset = (static_cast<std::size_t>(data[1]) << 8 | data[2]) % (length + 8);
    std::string record(length, ' ');
    in.remove_prefix(3);
    if (offset < length) record.replace(offset, std::min(in.size(), length - offset), in.substr(0, length - offset));
    // Also a record that ends early: the rest of the buffer stays blank.
    return record;
  }
  return std::string(in);
}

inline void MustBeValid(const nlohmann::json& j) { (void)j.dump(); }

}  // namespace tw::fuzz
