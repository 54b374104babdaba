#pragma once
// Code lengths and canonical codes for the static Huffman blocks of -lh5-.
#include <cstdint>
#include <vector>

namespace tw::lzh {

// Optimal code lengths for the given symbol frequencies, none longer than maxLength. Symbols with
// frequency 0 get length 0. With fewer than two used symbols every length is 0 (the caller writes
// such a table in its one-symbol form). The lengths always form a complete prefix code.
std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& freq, int maxLength = 16);

// Canonical codes for the lengths: shorter codes first, equal lengths in symbol order.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths);

}  // namespace tw::lzh
