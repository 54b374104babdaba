#include "platform/lzh/crc16.h"

#include <array>

namespace tw::lzh {
namespace {

// kTables[0] is the byte-wise table; kTables[k] advances a byte through k more zero bytes, so
// that eight bytes are folded in with eight look-ups ("slicing by eight").
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    t[0][i] = static_cast<std::uint16_t>(r);
  }
  for (std::size_t k = 1; k < t.size(); ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

std::uint16_t Crc16(std::string_view data, std::uint16_t crc) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  while (n >= 8) {
    const unsigned x = crc ^ (p[0] | (unsigned{p[1]} << 8));
    crc = static_cast<std::uint16_t>(kTables[7][x & 0xFF] ^ kTables[6][x >> 8] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
                                     kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
    p += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p) crc = static_cast<std::uint16_t>(kTables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8));
  return crc;
}

}  // namespace tw::lzh
