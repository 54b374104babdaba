/*
 * Looks up pattern records by key in a generated table. lower_bound needs the entries in ascending
 * Key order, and each entry points at a row of record text, so several keys may share a row. A key
 * that is not in the table gets the default record.
 */
#include "analysis/pattern/pattern_table.h"

#include <algorithm>
#include <iterator>

namespace tw {
namespace {

// kPatternRows and kPatternEntries, written by tools/pattern_gen.
#include "analysis/pattern/pattern_table_data.inc"

}  // namespace

std::string_view LookupPattern(std::int32_t key) {
  auto it = std::lower_bound(std::begin(kPatternEntries), std::end(kPatternEntries), key,
                             [](const PatternTableEntry& e, std::int32_t k) { return e.Key < k; });
  if (it == std::end(kPatternEntries) || it->Key != key) return kDefaultPatternRecord;
  return kPatternRows[it->Row];
}

std::span<const PatternTableEntry> PatternTableEntries() { return kPatternEntries; }

std::span<const std::string_view> PatternTableRows() { return kPatternRows; }

}  // namespace tw
