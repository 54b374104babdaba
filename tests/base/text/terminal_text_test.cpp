// Text printed on a terminal: nothing in it may act on the terminal, and it reads back unchanged.
#include <gtest/gtest.h>

#include "base/text/terminal_text.h"

namespace tw {
namespace {

TEST(EscapeForTerminal, ShowsEveryControlAsAnEscape) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"東京２日01.wak", "東京２日01.wak"},
      {"ﾜｲﾄﾞ 3連複 ok.txt", "ﾜｲﾄﾞ 3連複 ok.txt"},
      {"\x1b[2J", "\\x1B[2J"},
      {"a\r\nb", "a\\x0D\\x0Ab"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"tab\tdel\x7f", "tab\\x09del\\x7F"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u009B31m"},  // CSI as one character
      {"bidi \xe2\x80\xae"
       "txt.exe",
       "bidi \\u202Etxt.exe"},  // right-to-left override
      {"line \xe2\x80\xa8 sep", "line \\u2028 sep"},
      {"cut \x93", "cut \\x93"},            // a code page 932 byte, not UTF-8
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a UTF-16 surrogate
      {"..\\..\\evil.txt", "..\\\\..\\\\evil.txt"},
      {"\\x1B", "\\\\x1B"},  // a name that spells an escape is not shown as one
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string shown = EscapeForTerminal(c.text);
    EXPECT_EQ(shown, c.shown) << c.text;
    for (char ch : shown) {
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << c.text;
    }
  }
}

TEST(EscapeForTerminal, KeepsTheGivenLineBreaksOnly) {
  EXPECT_EQ(EscapeForTerminal("1999年\r\n\x1b]0;x\x07\r\n銀行口座高", "\r\n"),
            "1999年\r\n\\x1B]0;x\\x07\r\n銀行口座高");
  EXPECT_EQ(EscapeForTerminal("a\rb\nc\r\n", "\r\n"), "a\\x0Db\\x0Ac\r\n");
  EXPECT_EQ(EscapeForTerminal("one line", "\r\n"), "one line");
}

}  // namespace
}  // namespace tw
