#pragma once
// Decoding of fixed-width CP932 fields.
#include <string>
#include <string_view>

namespace tw {

// True for the first byte of a CP932 double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Decodes the bytes of one field. A double-byte character whose second byte lies beyond the
// field (cut by the field's end) is dropped; other bytes that are not CP932 become U+FFFD.
std::string DecodeField(std::string_view bytes);

}  // namespace tw
