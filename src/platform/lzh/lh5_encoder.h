#pragma once
// The -lh5- compressor: LZSS over an 8 KiB window, coded in blocks of static Huffman tables, as LHA
// writes it. The output is the bare compressed stream of one archive entry.
#include <string>
#include <string_view>

namespace tw::lzh {

struct Lh5Options {
  int maxChain = 256;        // hash-chain positions tried per match search
  int blockSymbols = 16384;  // literals and matches per Huffman block (at most 65535)
};

std::string Lh5Encode(std::string_view data, const Lh5Options& options = {});

}  // namespace tw::lzh
