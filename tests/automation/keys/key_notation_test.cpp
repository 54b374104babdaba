/*
 * Table-driven tests of ParseKeyNotation. Each well-formed notation must parse without error into
 * exactly the expected KeySequence, built with the T and K helpers. Each malformed notation must
 * fail with an error that contains a given fragment and must yield no keys.
 */
#include "automation/keys/key_notation.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// T makes a text stroke. K makes a named key with the shift, control and alt flags in that order,
// so K("F4", false, false, true) is Alt+F4.
KeyStroke T(const std::string& text) { return KeyStroke::Text(text); }
KeyStroke K(const std::string& keysym, bool shift = false, bool control = false, bool alt = false) {
  return KeyStroke::Key(keysym, shift, control, alt);
}

// Pairs a notation with the exact sequence its parse must equal; the empty notation maps to the
// empty sequence.
struct Good {
  std::string notation;
  KeySequence keys;
};

TEST(KeyNotation, ParsesEveryForm) {
  const std::vector<Good> cases = {
      {"", {}},
      {"y", {T("y")}},
      {"12345678", {T("12345678")}},
      {"{TAB}", {K("Tab")}},
      {"{ENTER}", {K("Return")}},
      {"{tab}{Enter}", {K("Tab"), K("Return")}},
      {"{TAB}{ENTER}{TAB}{ENTER}", {K("Tab"), K("Return"), K("Tab"), K("Return")}},
      {"%{F4}", {K("F4", false, false, true)}},
      {"{TAB 3}", {K("Tab"), K("Tab"), K("Tab")}},
      {"12{TAB}34", {T("12"), K("Tab"), T("34")}},
      {"~", {K("Return")}},
      {"^a", {K("a", false, true, false)}},
      {"+%{TAB}x", {K("Tab", true, false, true), T("x")}},
      {"%Y", {K("y", false, false, true)}},
      {"{+}{^}{%}{~}{{}{}}{(}{)}{[}{]}", {T("+^%~{}()[]")}},
      {"{{ 2}", {T("{{")}},
      {"開催場案内\u3000", {T("開催場案内\u3000")}},
      {"{F12}{PGDN}{BS}", {K("F12"), K("Next"), K("BackSpace")}},
  };
  for (const Good& c : cases) {
    const KeyParse parse = ParseKeyNotation(c.notation);
    // The parser's error is streamed so that a refused case shows why it was refused.
    EXPECT_TRUE(parse.ok()) << c.notation << ": " << parse.error;
    EXPECT_EQ(parse.keys, c.keys) << c.notation;
  }
}

// errorPart is matched as a substring, so the full message may carry more text, such as a position
// before it.
struct Bad {
  std::string notation;
  std::string errorPart;
};

TEST(KeyNotation, MalformedStringsGiveAClearErrorAndNoKeys) {
  const std::vector<Bad> cases = {
      {"12{TAB", "3文字目）: { が閉じていません"},
      {"{}", "{} の中が空です"},
      {"{TABB}", "{TABB} というキーはありません"},
      {"{F17}", "{F17} というキーはありません"},
      {"{TAB x}", "回数が数字ではありません"},
      {"{TAB 0}", "回数は1から255までです"},
      {"{TAB 256}", "回数は1から255までです"},
      {"{TAB -1}", "回数が数字ではありません"},
      {"abc%", "4文字目）: 修飾キーの後にキーがありません"},
      {"%%{F4}", "修飾キー % が重なっています"},
      {"(ab)", "記号 ( は {(} と書いてください"},
      {"a]", "記号 ] は {]} と書いてください"},
      {"}", "記号 } は {}} と書いてください"},
      {"%あ", "修飾キーと組み合わせられない文字です"},
      {"^{+}", "修飾キーと {+} は組み合わせられません"},
      {"a\nb", "制御文字は使えません"},
      {"a\tb", "制御文字は使えません"},
      {std::string("ab\xE3\x81", 4), "UTF-8 ではない文字があります"},
      {std::string("\xFF", 1), "UTF-8 ではない文字があります"},
  };
  for (const Bad& c : cases) {
    const KeyParse parse = ParseKeyNotation(c.notation);
    EXPECT_FALSE(parse.ok()) << c.notation;
    EXPECT_NE(parse.error.find(c.errorPart), std::string::npos) << c.notation << " gave: " << parse.error;
    // Even when the fault comes after valid text, as in "abc%", no partial sequence is returned.
    EXPECT_TRUE(parse.keys.empty()) << c.notation;
  }
}

}  // namespace
}  // namespace tw
