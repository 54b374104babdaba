#pragma once
// Minimal UTF-8 <-> code point conversion used by the text helpers.
#include <string>
#include <string_view>

namespace tw {

// Decodes UTF-8; every malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
// Number of code points (characters) in a UTF-8 text.
std::size_t CharCount(std::string_view text);

}  // namespace tw
