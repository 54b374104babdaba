#pragma once
// The 142-byte header that opens the win, quinella, exacta and trio odds records, and the base
// of their readers.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "patdata/readers/odds_fields.h"
#include "patdata/readers/pat_record.h"

namespace tw {

class OddsHeader {
 public:
  static constexpr std::size_t kHeaderLength = 142;

  virtual ~OddsHeader() = default;

  std::string Year() const;         // the four bytes unchanged
  std::string Month() const;        // PadNumber mode 1 width 2: '05' -> ' 5'
  std::string Day() const;          // as Month
  std::string Baba() const;         // venue: the first four bytes (two double-byte characters)
  std::string Kaiji() const;        // meeting number: the last character of its field
  std::string Nichi() const;        // day number: the last character of its field
  std::string Race() const;         // the two bytes unchanged
  std::string GetOddsTime() const;  // hour ":" minute, each unchanged
  std::string Racemei() const;      // race name, trimmed
  std::string Joken() const;        // race conditions, trimmed
  std::string Tosu() const;         // number of runners, the two bytes unchanged

  const PatRecord& Record() const { return record_; }
  // Replaces the record by bytes (padded with blanks or cut to the record length). Flags and
  // derived values are not touched.
  void SetRecord(std::string_view bytes) { record_.SetBytes(bytes); }

  // Every odds field of the record, entry by entry over the whole table: whether each holds text
  // (IsOddsFieldText), and whether any holds odds.
  OddsFieldsCheck CheckOddsFields() const;

 protected:
  explicit OddsHeader(std::size_t recordLength) : record_(recordLength) {}
  // The caption of the pair and trio readers: Joken alone when the 28-byte name field equals
  // the first 28 bytes of the conditions field; else name, a blank and conditions, trimmed.
  std::string PairRaceCaption() const;
  // The odds columns of the record's layout.
  virtual std::vector<OddsColumn> OddsColumns() const = 0;

  PatRecord record_;
};

}  // namespace tw
