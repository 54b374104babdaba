/*
 * Converts between half-width and full-width forms, working on code points. kKanaFull gives the
 * full form of each half-width katakana at index c - 0xFF61, and printable ASCII maps by a fixed
 * offset onto U+FF01..U+FF5E. ToFullWidth merges a base with the voiced or semi-voiced mark that
 * follows it into one character. ToHalfWidth searches the same table in reverse and splits each
 * merged character back into base and mark.
 */
#include "base/text/width.h"

#include <array>

#include "base/text/utf8.h"

namespace tw {
namespace {

// Full-width form of each half-width katakana U+FF61..U+FF9F.
constexpr std::array<char32_t, 0x3F> kKanaFull = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

constexpr char32_t kVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kSemiVoiced = 0xFF9F;  // ﾟ

bool TakesVoicedMark(char32_t half) {
  // These bases merge with U+FF9E. Their voiced full form is the plain full form plus one, except
  // for U+FF73, which is handled separately.
  return (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E) || half == 0xFF73;
}
// The semi-voiced full form is the plain full form plus two.
bool TakesSemiVoicedMark(char32_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

char32_t HalfToFull(char32_t c) {
  if (c == 0x20) return 0x3000;
  // 'A' (0x41) becomes U+FF21; code points outside the three ranges pass through unchanged.
  if (c >= 0x21 && c <= 0x7E) return c - 0x21 + 0xFF01;
  if (c >= 0xFF61 && c <= 0xFF9F) return kKanaFull[c - 0xFF61];
  return c;
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
  std::u32string in = DecodeUtf8(text);
  std::u32string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    // 0 marks the end of the text and matches no mark.
    char32_t next = i + 1 < in.size() ? in[i + 1] : 0;
    if (next == kVoiced && TakesVoicedMark(c)) {
      // U+FF73 followed by U+FF9E gives U+30F4, the one voiced form that is not the full form plus
      // one. Each merge also consumes the mark through ++i. A mark with no fitting base before it
      // converts on its own through the table.
      out.push_back(c == 0xFF73 ? char32_t{0x30F4} : HalfToFull(c) + 1);
      ++i;
    } else if (next == kSemiVoiced && TakesSemiVoicedMark(c)) {
      out.push_back(HalfToFull(c) + 2);
      ++i;
    } else {
      out.push_back(HalfToFull(c));
    }
  }
  return EncodeUtf8(out);
}

std::string ToHalfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : DecodeUtf8(text)) {
    if (c == 0x3000) {
      out.push_back(' ');
      continue;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) {
      // U+FF21 becomes 'A'. U+FF3C also falls in this range and becomes '\\'.
      out.push_back(static_cast<char>(c - 0xFF01 + 0x21));
      continue;
    }
    if (c == 0xFFE5) {  // ￥ is the full-width form of the CP932 backslash
      out.push_back('\\');
      continue;
    }
    bool done = false;
    // A linear search over the 63 entries. For each half-width index it tries the plain form, then
    // the voiced form, then the semi-voiced form, and stops at the first match.
    for (std::size_t k = 0; k < kKanaFull.size() && !done; ++k) {
      char32_t half = static_cast<char32_t>(0xFF61 + k);
      if (kKanaFull[k] == c) {
        AppendUtf8(out, half);
        done = true;
      } else if (TakesVoicedMark(half) && (half == 0xFF73 ? c == 0x30F4 : kKanaFull[k] + 1 == c)) {
        AppendUtf8(out, half);
        AppendUtf8(out, kVoiced);
        done = true;
      } else if (TakesSemiVoicedMark(half) && kKanaFull[k] + 2 == c) {
        AppendUtf8(out, half);
        AppendUtf8(out, kSemiVoiced);
        done = true;
      }
    }
    // Anything unmatched is re-encoded as it is; by this point, malformed input bytes have already
    // become U+FFFD.
    if (!done) AppendUtf8(out, c);
  }
  return out;
}

std::string DigitsToFullWidth(std::string_view text) {
  // Works byte by byte. ASCII digit bytes never occur inside a multibyte UTF-8 sequence, so other
  // characters pass through intact. "12" gives U+FF12 U+FF13 is wrong; "12" gives U+FF11 U+FF12.
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      AppendUtf8(out, static_cast<char32_t>(0xFF10 + (c - '0')));
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace tw
