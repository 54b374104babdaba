#include <gtest/gtest.h>

#include "platform/lzh/entry_name.h"

namespace tw::lzh {
namespace {

TEST(SafeRelativeName, AcceptsPlainAndNestedNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"東京２日01.wak", "東京２日01.wak"}, {"a.txt", "a.txt"}, {"sub/a.txt", "sub/a.txt"},
      {"sub\\a.txt", "sub/a.txt"},          {"...", "..."},     {"ソ表.txt", "ソ表.txt"},
  };
  for (const auto& [in, out] : cases) {
    auto safe = SafeRelativeName(in);
    ASSERT_TRUE(safe) << in;
    EXPECT_EQ(*safe, out);
  }
}

TEST(SafeRelativeName, RefusesEveryEscape) {
  for (const std::string& name : std::vector<std::string>{
           "", "/etc/passwd", "\\evil", "../evil", "..\\evil", "a/../../evil", "a\\..\\..\\evil", "..", ".", "./a",
           "C:\\evil", "C:evil", "c:/evil", "a//b", "a/", "//server/share/x", "a\nb", "a\tb", std::string(256, 'x')}) {
    EXPECT_FALSE(SafeRelativeName(name)) << name;
  }
}

TEST(RejoinCp932Separators, RestoresSplitSecondBytes) {
  // "ソ" is 0x83 0x5C; liblhasa splits it at the 0x5C of level-0/1 names.
  EXPECT_EQ(RejoinCp932Separators("\x83/\x95/abc"), "\x83\\\x95\\abc");
  EXPECT_EQ(RejoinCp932Separators("dir/abc"), "dir/abc");
  EXPECT_EQ(RejoinCp932Separators("\x93\x8c/x"), "\x93\x8c/x");  // a real separator after a full character
}

TEST(StoredNameFromHeader, ReadsLevel0AndLevel2Names) {
  // Level 0: name length at byte 21, name from byte 22.
  std::string l0(22, '\0');
  l0[21] = 7;
  l0 += "..\\evil";
  l0 += "cc";
  std::string name;
  ASSERT_TRUE(StoredNameFromHeader(l0, 0, name));
  EXPECT_EQ(name, "..\\evil");

  // Level 2: extension headers from byte 24: folder "a\xFF..\xFF" and file "x".
  std::string l2(24, '\0');
  auto ext = [&](char type, std::string data) {
    std::string e(1, type);
    e += data;
    return e;
  };
  std::string e1 = ext(0x02, "a\xFF..\xFF"), e2 = ext(0x01, "x");
  auto word = [](std::size_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  l2 += word(e1.size() + 2) + e1 + word(e2.size() + 2) + e2 + word(0);
  ASSERT_TRUE(StoredNameFromHeader(l2, 2, name));
  EXPECT_EQ(name, "a/../x");
  EXPECT_FALSE(StoredNameFromHeader(l2.substr(0, 30), 2, name));  // cut inside an extension
  EXPECT_FALSE(StoredNameFromHeader(l2, 3, name));
}

}  // namespace
}  // namespace tw::lzh
