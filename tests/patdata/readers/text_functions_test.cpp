/*
 * Checks the CP932-aware text helpers on fixed cases: substrings counted in bytes or in two-byte
 * pairs from a 1-based start, number padding by mode and width, ordered pair text, venue code and
 * name lookups, hex-to-decimal text, and field decoding. In the MidBytes cases, positions count
 * bytes of the CP932 encoding, not bytes of the string as written. Kanji take two bytes there and
 * half-width katakana one.
 */
#include <gtest/gtest.h>

#include "base/text/cp932.h"
#include "patdata/readers/field_text.h"
#include "patdata/readers/text_functions.h"

namespace tw {
namespace {

TEST(MidBytes, TakesBytesOfTheCp932Form) {
  const std::string text = "東京優駿AB";  // 8 + 2 = 10 bytes in CP932
  ASSERT_EQ(Cp932Length(text), 10u);
  EXPECT_EQ(MidBytes(text, 1, 8), "東京優駿");
  EXPECT_EQ(MidBytes(text, 9, 5), "AB");  // shorter when the encoding ends first
  EXPECT_EQ(MidBytes(text, 11, 2), "");   // start beyond the end
  // Start 3 is the first byte of 京, because 東 fills bytes 1 and 2. Four bytes then reach the end
  // of 優 at byte 6.
  EXPECT_EQ(MidBytes(text, 3, 4), "京優");
  EXPECT_EQ(MidBytes("ﾜｲﾄﾞ", 2, 2), "ｲﾄ");  // half-width katakana are one byte each
  // A start of 0, a length of 0 or a negative length each give empty text.
  EXPECT_EQ(MidBytes("abc", 0, 2), "");
  EXPECT_EQ(MidBytes("abc", 1, 0), "");
  EXPECT_EQ(MidBytes("abc", 2, -1), "");
}

TEST(MidBytes, DropsACharacterCutInHalf) {
  const std::string text = "東京優駿AB";
  EXPECT_EQ(MidBytes(text, 1, 3), "東");  // second byte of 京 is outside
  EXPECT_EQ(MidBytes(text, 2, 4), "京");  // first byte is the tail of 東
  // Start 2 with one byte covers only the tail of 東, so no whole character is left.
  EXPECT_EQ(MidBytes(text, 2, 1), "");
  // Bytes 8 to 10 are the tail of 駿, then A and B. The cut kanji is dropped and the two letters
  // remain.
  EXPECT_EQ(MidBytes(text, 8, 3), "AB");
}

TEST(MidPairs, CountsTwoByteUnits) {
  EXPECT_EQ(MidPairs("東京　　", 1, 2), "東京");
  // Pairs are counted from 1, so start 2 with length 2 of a four-kanji text gives its middle two.
  EXPECT_EQ(MidPairs("小倉競馬", 2, 2), "倉競");
  EXPECT_EQ(MidPairs("1800", 1, 4), "1800");
  EXPECT_EQ(MidPairs("ab", 2, 1), "");
}

TEST(PadNumber, Modes) {
  struct Case {
    const char* value;
    int mode;
    int width;
    const char* result;
  };
  // Mode 1 turns blank into 0, stops at a comma and drops trailing zero decimals. Mode 0 keeps
  // blank empty and reads full-width digits. Modes 5 and 7 pad the trimmed text. A result wider
  // than the width is never cut, as "123" shows.
  for (const Case& c :
       {Case{"05", 1, 2, " 5"}, Case{"12", 1, 2, "12"}, Case{"", 1, 2, " 0"}, Case{"  ", 1, 2, " 0"},
        Case{"5 ", 1, 2, " 5"}, Case{"1,200", 1, 5, "    1"}, Case{"", 0, 3, ""}, Case{"１２", 0, 3, " 12"},
        Case{"0", 0, 3, "  0"}, Case{"123", 1, 2, "123"}, Case{" ab ", 7, 4, "  ab"}, Case{"", 7, 4, ""},
        Case{"東京", 5, 3, " 東京"}, Case{"2.50", 1, 5, "  2.5"}}) {
    EXPECT_EQ(PadNumber(c.value, c.mode, c.width), c.result) << c.value << " mode " << c.mode;
  }
  EXPECT_EQ(PadNumber(7.0, 1, 3), "  7");
  EXPECT_EQ(PadNumber(12.0, 0, 1), "12");
}

TEST(PairText, SmallerFirstEachSideUnchanged) {
  EXPECT_EQ(PairText(5, 3), "3-5");
  EXPECT_EQ(PairText(3, 3), "3-3");
  EXPECT_EQ(PairText("07", "12"), "07-12");
  EXPECT_EQ(PairText("12", "07"), "07-12");
  // A zero or blank side gives no pair at all rather than a half pair.
  EXPECT_EQ(PairText(0, 4), "");
  EXPECT_EQ(PairText("4", " "), "");
  EXPECT_EQ(PairTextPadded(12, 3), " 3-12");
  EXPECT_EQ(PairTextPadded("05", "1"), " 1- 5");
  EXPECT_EQ(PairTextPadded(0, 3), "");
}

TEST(Venues, CodesAndNames) {
  EXPECT_EQ(VenueCode("小倉"), "A");
  EXPECT_EQ(VenueCode("東京"), "5");
  EXPECT_EQ(VenueCode("大井"), "0");
  EXPECT_EQ(VenueCode("東京 "), "0");  // exact comparison
  EXPECT_EQ(VenueName("01"), "札幌");
  // A leading space is tolerated and 10 maps to 小倉. A letter, 11 and a partly numeric text all
  // give empty.
  EXPECT_EQ(VenueName(" 10"), "小倉");
  EXPECT_EQ(VenueName("A"), "");
  EXPECT_EQ(VenueName("11"), "");
  EXPECT_EQ(VenueName("1x"), "");
  EXPECT_EQ(VenueName(""), "");
  EXPECT_EQ(VenueName(6), "中山");
  // This is a round trip over the whole table: each entry's name gives its code text, and its code
  // gives its name back.
  for (const Venue& v : VenueTable()) {
    EXPECT_EQ(VenueCode(v.name), v.codeText);
    EXPECT_EQ(VenueName(v.code), v.name);
  }
}

TEST(HexToDecimal2, ReadsHexadecimal) {
  struct Case {
    const char* text;
    const char* result;
  };
  for (const Case& c : {Case{"C", "12"}, Case{"", "00"}, Case{"B", "11"}, Case{"3", "03"}, Case{" a ", "10"},
                        Case{"1F", "31"}, Case{"G", "00"}, Case{"FFFFFFFFFFFFFFFFFFFF", "1152921504606846975"}}) {
    EXPECT_EQ(HexToDecimal2(c.text), c.result) << c.text;
  }
}

TEST(DecodeField, DropsOnlyACharacterCutByTheFieldEnd) {
  const std::string bytes = ToCp932("東京");
  EXPECT_EQ(DecodeField(bytes), "東京");
  // Three bytes cut 京 after its first byte, so only 東 survives.
  EXPECT_EQ(DecodeField(std::string_view(bytes).substr(0, 3)), "東");
  // An invalid byte inside the field becomes U+FFFD, whose UTF-8 form is EF BF BD, instead of
  // being dropped.
  EXPECT_EQ(DecodeField("A\xFF"
                        "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(DecodeField(""), "");
}

}  // namespace
}  // namespace tw
