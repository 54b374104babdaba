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

// True when the text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, surrogates or values above U+10FFFF.
bool IsUtf8(std::string_view text);

// Characters that break or control a line: C0 controls (NUL, TAB, LF, CR, ESC, ...), DEL, C1
// controls (U+0080 .. U+009F) and the line and paragraph separators U+2028 and U+2029.
bool IsControlCharacter(char32_t codePoint);
// True when the text holds such a character; a text without one is shown and stored as one line.
bool HasControlCharacter(std::string_view text);
// The text with every such character replaced by one blank.
std::string ControlCharactersToBlanks(std::string_view text);

}  // namespace tw
