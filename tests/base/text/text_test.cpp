/*
 * Tests the text helpers: CP932 conversion in both directions, half- and full-width conversion,
 * reading and showing numbers, and UTF-8 checks and control-character handling.
 */
#include <gtest/gtest.h>

#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"

namespace tw {
namespace {

TEST(Cp932, RoundTripsJapaneseAndHalfWidthKana) {
  const std::string text = "３連複 ﾜｲﾄﾞ ﾄﾘｹｼ 東京 小倉 ＡＢ";
  std::string bytes = ToCp932(text);
  EXPECT_EQ(FromCp932(bytes), text);
  // Half-width katakana take one CP932 byte each, so four characters take 4 bytes, while
  // full-width characters take two each, so three take 6.
  EXPECT_EQ(ToCp932("ﾜｲﾄﾞ").size(), 4u);  // half-width katakana are one byte each
  EXPECT_EQ(ToCp932("３連複").size(), 6u);
  EXPECT_EQ(ToCp932("東京"), "\x93\x8C\x8B\x9E");
}

TEST(Cp932, InvalidBytesDecodeToReplacementWithoutReadingPast) {
  // A lead byte with nothing after it turns into one replacement character without reading past
  // the end. A character that CP932 cannot hold is written as a question mark.
  EXPECT_EQ(FromCp932(std::string_view("\x93", 1)), "\xEF\xBF\xBD");  // lead byte cut off
  EXPECT_EQ(FromCp932("A\xFF"
                      "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(ToCp932("\xF0\x9F\x98\x80"), "?");  // no CP932 form
}

TEST(Width, EverySingleByteCharacterConvertsBothWays) {
  for (int b = 0x20; b <= 0x7E; ++b) {
    std::string half(1, static_cast<char>(b));
    std::string full = ToFullWidth(half);
    EXPECT_NE(full, half) << b;
    EXPECT_EQ(ToHalfWidth(full), half) << b;
  }
  // Each single CP932 byte from 0xA1 to 0xDF is a half-width character whose full-width form takes
  // two bytes and converts back unchanged.
  for (int b = 0xA1; b <= 0xDF; ++b) {
    std::string half = FromCp932(std::string(1, static_cast<char>(b)));
    std::string full = ToFullWidth(half);
    EXPECT_EQ(Cp932Length(full), 2u) << b;
    EXPECT_EQ(ToHalfWidth(full), half) << b;
  }
}

// A half-width kana followed by its voiced mark becomes one full-width character, and the reverse
// conversion splits it again. Characters with no half-width form, such as kanji, stay as they are.
TEST(Width, VoicedMarksCompose) {
  EXPECT_EQ(ToFullWidth("ﾜｲﾄﾞ"), "ワイド");
  EXPECT_EQ(ToFullWidth("ﾊﾟｳﾞ"), "パヴ");
  EXPECT_EQ(ToHalfWidth("ワイド"), "ﾜｲﾄﾞ");
  EXPECT_EQ(ToHalfWidth("パヴ１２　ｘ"), "ﾊﾟｳﾞ12 x");
  EXPECT_EQ(ToHalfWidth("東京"), "東京");
  EXPECT_EQ(DigitsToFullWidth("R12a"), "R１２a");
}

struct NumberCase {
  const char* text;
  double value;
};

// NumericValue reads the leading number and ignores spaces inside it ("1 2" gives 12). It stops at
// a comma or a second point and gives 0 when no digit is found.
TEST(Numbers, NumericValue) {
  const NumberCase cases[] = {{"12", 12},        {" 7", 7},   {"2.5", 2.5},   {"1,200", 1}, {"abc", 0},  {"", 0},
                              {"-3.25x", -3.25}, {"1 2", 12}, {"1.2.3", 1.2}, {"+8", 8},    {".5", 0.5}, {"-", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(Numbers, IsNumberTextWantsTheWholeText) {
  for (const char* yes : {"12", "-3", "+0.5", "1.", ".5"}) EXPECT_TRUE(IsNumberText(yes)) << yes;
  // Unlike NumericValue, IsNumberText refuses a leading space, a comma and any text after the
  // number.
  for (const char* no : {"", "-", ".", " 12", "1,200", "1.2.3", "12a", "ﾄﾘｹｼ"}) EXPECT_FALSE(IsNumberText(no)) << no;
}

TEST(Numbers, IntegerValueRoundsHalvesToEven) {
  EXPECT_EQ(IntegerValue("2.5"), 2);
  EXPECT_EQ(IntegerValue("3.5"), 4);
  // Ties round to the even neighbour on both signs, so -2.5 gives -2. Int16Value clamps to the
  // int16 range.
  EXPECT_EQ(IntegerValue("-2.5"), -2);
  EXPECT_EQ(IntegerValue("2.51"), 3);
  EXPECT_EQ(Int16Value("99999"), 32767);
}

TEST(Numbers, DisplayForm) {
  EXPECT_EQ(DisplayNumber(5), "5");
  EXPECT_EQ(DisplayNumber(12.5), "12.5");
  // The sum 0.1 + 0.2 is not exactly 0.3 in binary, yet it is shown as 0.3. Negative zero is shown
  // without its sign.
  EXPECT_EQ(DisplayNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(DisplayNumber(-0.0), "0");
  EXPECT_EQ(DisplayNumber(1234567), "1234567");
  EXPECT_EQ(DisplayNumber(-3.75), "-3.75");
}

TEST(Utf8, MalformedBytesBecomeReplacement) {
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
  EXPECT_EQ(CharCount("東京A"), 3u);
}

TEST(Utf8, WellFormedTextOnly) {
  for (const char* good : {"", "abc", "東京ﾜｲﾄﾞ", "\xEF\xBF\xBD", "\xF0\x9F\x8F\x87"})
    EXPECT_TRUE(IsUtf8(good)) << good;
  for (const char* bad : {"\xFF", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x83\x8F"})
    EXPECT_FALSE(IsUtf8(bad)) << bad;
}

TEST(Utf8, ControlCharactersAreFoundAndBlanked) {
  struct Case {
    std::string text;
    bool control;
    std::string blanked;
  };
  const Case cases[] = {
      {"東京１日 5回", false, "東京１日 5回"},
      {"東京\r\n 11R", true, "東京   11R"},
      {std::string("a\0b", 3), true, "a b"},
      {"a\tb\x1B[2J", true, "a b [2J"},
      {"del\x7F", true, "del "},
      {"c1\xC2\x85", true, "c1 "},
      {"ls\xE2\x80\xA8ps\xE2\x80\xA9", true, "ls ps "},
      {"\xC2\xA0nbsp", false, "\xC2\xA0nbsp"},
  };
  // Each control character becomes one blank, so CR LF becomes two. A no-break space is not a
  // control character and is kept.
  for (const Case& c : cases) {
    EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.text;
    EXPECT_EQ(ControlCharactersToBlanks(c.text), c.blanked) << c.text;
  }
}

}  // namespace
}  // namespace tw
