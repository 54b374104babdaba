#pragma once
// Text from files and archives made safe to print on a terminal.
#include <string>
#include <string_view>

namespace tw {

// The text with everything a terminal could act on shown as an escape instead: control characters
// (C0, DEL) and bytes that are not UTF-8 as "\xNN", C1 controls and the characters that reorder or
// break lines (U+061C, U+200E, U+200F, U+2028 .. U+202E, U+2066 .. U+2069) as "\uNNNN", and the
// backslash itself as "\\", so that what is shown can always be read back. Every other character,
// Japanese text included, stays as it is.
std::string EscapeForTerminal(std::string_view text);

// The same for a text of several lines: each line is escaped and lineBreak (such as "\r\n") is kept
// between them; a lone CR or LF inside a line is escaped.
std::string EscapeForTerminal(std::string_view text, std::string_view lineBreak);

}  // namespace tw
