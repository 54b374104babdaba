// Feeds arbitrary bytes to the archive reader: every entry is listed, its name checked and its
// data unpacked (into memory) with the size limit, length and CRC checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/lzh/entry_name.h"
#include "platform/lzh/lzh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::lzh::ArchiveReader reader(std::string(reinterpret_cast<const char*>(data), size));
  tw::lzh::EntryInfo info;
  while (reader.Next(info)) {
    (void)tw::lzh::SafeRelativeName(info.name);
    if (info.isDirectory || info.isLink || info.isSpecial) continue;
    std::size_t total = 0;
    // Stop early on big entries so that one input stays fast.
    (void)reader.ReadData([&](std::string_view piece) {
      total += piece.size();
      return total < (1u << 20);
    });
  }
  return 0;
}
