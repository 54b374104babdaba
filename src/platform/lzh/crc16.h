#pragma once
// The CRC-16 of LHA archives (polynomial 0x8005, reflected, initial value 0).
#include <cstdint>
#include <string_view>

namespace tw::lzh {

std::uint16_t Crc16(std::string_view data, std::uint16_t crc = 0);

}  // namespace tw::lzh
