#pragma once
// Builds LZH archives: level-2 headers with a header CRC, names in code page 932, data in -lh5-
// (or -lh0- when compressing would not make it smaller).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lzh/lh5_encoder.h"

namespace tw::lzh {

struct NewEntry {
  std::string name;  // UTF-8; must be representable in code page 932
  std::string data;
  std::int64_t modified = 0;  // seconds since 1970 (UTC)
};

// Appends one entry (header and data) to an archive image.
void AppendEntry(std::string& archive, const NewEntry& entry, const Lh5Options& options = {});
// The whole archive, entries in the given order, closed by the end mark.
std::string BuildArchive(const std::vector<NewEntry>& entries, const Lh5Options& options = {});

}  // namespace tw::lzh
