/*
 * Makes text printable on a terminal. Utf8At checks one UTF-8 sequence at a time.
 * EscapeForTerminal walks the text with it: each invalid byte is escaped on its own, and each
 * valid character is either escaped or copied, depending on its code point. The two-argument form
 * splits the text at a line break, escapes each line and puts the break back between them.
 */
#include "base/text/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace tw {
namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%0*X", prefix, digits, value);
  out += buf;
}

// The length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when the bytes
// there are not one.
std::size_t Utf8At(std::string_view text, std::size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length;
  std::uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text does not count as one. Only its lead byte is
  // escaped, and each following byte is judged on its own.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // min rejects overlong three- and four-byte forms such as E0 80 80. Surrogate code points are
  // not allowed in UTF-8.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

bool ReordersOrBreaks(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t length = Utf8At(text, i, cp);
    if (length == 0) {
      // Each byte of a malformed sequence becomes its own "\xNN", so there is one escape per bad
      // byte.
      AppendHex(out, "\\x", static_cast<unsigned char>(text[i]), 2);
      ++i;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F)
      AppendHex(out, "\\x", static_cast<unsigned>(cp), 2);
    else if (cp == '\\')
      out += "\\\\";
    else if ((cp >= 0x80 && cp <= 0x9F) || ReordersOrBreaks(cp))
      AppendHex(out, "\\u", static_cast<unsigned>(cp), 4);
    else
      out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string EscapeForTerminal(std::string_view text, std::string_view lineBreak) {
  // An empty lineBreak would be found at offset 0 every time and never consume any text.
  if (lineBreak.empty()) return EscapeForTerminal(text);
  std::string out;
  for (;;) {
    // "a\r\nb\r\n" split at "\r\n" gives "a", "b" and a final empty piece, so the output also ends
    // in "\r\n". A lone "\n" inside a piece is escaped as "\x0A".
    const std::size_t end = text.find(lineBreak);
    out += EscapeForTerminal(text.substr(0, end));
    if (end == std::string_view::npos) break;
    out += lineBreak;
    text.remove_prefix(end + lineBreak.size());
  }
  return out;
}

}  // namespace tw
