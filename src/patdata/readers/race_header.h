#pragma once
// The 22-byte header that opens the race card, horse-weight and results records, and the base
// of their readers.
#include <cstddef>
#include <string>
#include <string_view>

#include "patdata/readers/pat_record.h"

namespace tw {

class RaceHeader {
 public:
  static constexpr std::size_t kHeaderLength = 22;

  virtual ~RaceHeader() = default;

  std::string Year() const;   // the four bytes unchanged
  std::string Month() const;  // PadNumber mode 1 width 2
  std::string Day() const;    // as Month
  std::string Baba() const;   // venue, first four bytes
  std::string Kaiji() const;  // last character of the field
  std::string Nichi() const;  // last character of the field
  std::string Race() const;   // the two bytes unchanged

  const PatRecord& Record() const { return record_; }
  void SetRecord(std::string_view bytes) { record_.SetBytes(bytes); }

 protected:
  explicit RaceHeader(std::size_t recordLength) : record_(recordLength) {}
  PatRecord record_;
};

}  // namespace tw
