// Our -lh5- writer against liblhasa's decoder on arbitrary data: every archive we write must
// read back to exactly the bytes packed. The first input byte picks the block size and chain
// length, so that block boundaries and short searches are covered too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/lzh/lzh_reader.h"
#include "platform/lzh/lzh_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  tw::lzh::Lh5Options options;
  options.blockSymbols = 1 + data[0] * 61;
  options.maxChain = 1 + (data[0] & 0x0F) * 16;
  // Repeat the input so that matches, long runs and the window edge all occur.
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string content;
  for (int i = 0; i < (data[0] & 3) + 1; ++i) content += body;
  const std::string archive = tw::lzh::BuildArchive({{"f.bin", content, 0}}, options);
  tw::lzh::ArchiveReader reader(archive);
  tw::lzh::EntryInfo info;
  if (!reader.Next(info)) std::abort();
  std::string out;
  const std::string error = reader.ReadData([&](std::string_view piece) {
    out += piece;
    return true;
  });
  if (!error.empty() || out != content) std::abort();
  return 0;
}
