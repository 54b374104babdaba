/*
 * Converts between UTF-8 and code points, and builds character tests on top of that. DecodeUtf8
 * turns each malformed byte into U+FFFD, and EncodeUtf8 and AppendUtf8 write code points back as
 * UTF-8. This lets IsUtf8 test a text by whether it survives the round trip unchanged. The
 * control-character helpers decode the text, test each code point and, where needed, re-encode.
 */
#include "base/text/utf8.h"

namespace tw {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Fewer than extra bytes remain after the lead. For example, "\xE3\x81" at the end gives two
    // U+FFFD, one for each byte.
    if (i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // On failure only the lead byte is consumed. For E3 81 41, the check fails at 41 and gives
    // U+FFFD; then 81 alone gives U+FFFD; then 41 gives 'A'.
    if (!ok || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // There is no range check; the number of bytes written depends only on the size of cp.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) AppendUtf8(out, cp);
  return out;
}

// Counts every byte that is not of the form 10xxxxxx. For well-formed text this equals the number
// of code points: "日本" is 6 bytes and gives 2.
std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Any malformed byte decodes to U+FFFD, which encodes as EF BF BD, so the result differs from the
// input. A literal U+FFFD in the text passes unchanged.
bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

bool IsControlCharacter(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

bool HasControlCharacter(std::string_view text) {
  for (char32_t cp : DecodeUtf8(text))
    if (IsControlCharacter(cp)) return true;
  return false;
}

std::string ControlCharactersToBlanks(std::string_view text) {
  // A text without a control character is returned byte for byte. Otherwise, the decode and
  // re-encode also turn malformed bytes into U+FFFD.
  if (!HasControlCharacter(text)) return std::string(text);
  std::u32string cps = DecodeUtf8(text);
  for (char32_t& cp : cps)
    if (IsControlCharacter(cp)) cp = U' ';
  return EncodeUtf8(cps);
}

}  // namespace tw
