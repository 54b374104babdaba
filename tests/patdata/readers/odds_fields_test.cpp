// What a whole odds file holds in its odds fields: odds, the marks for none or other text; a
// record whose body is still zero bytes holds no text there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "patdata/readers/odds_fields.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/uma_reader.h"
#include "record_builder.h"

namespace tw {
namespace {

using testing::BlankRecord;
using testing::Put;
using testing::PutBytes;
using testing::PutOddsHeader;

TEST(OddsFields, AWholeFileHoldsTextAndAFileNotYetWrittenZeroBytes) {
  struct Case {
    std::string field;  // raw bytes
    bool odds;          // HoldsOdds
    bool text;          // IsOddsFieldText
  };
  const Case cases[] = {
      {"  3.4", true, true},
      {"   12", true, true},
      {"9999.9", true, true},
      {" 1.0 ", true, true},
      {"     ", false, true},
      {"", false, true},
      {" \xC4\xD8\xB9\xBC", false, true},  // ﾄﾘｹｼ
      {"   x.y", false, true},             // shown as it is
      {"  3.", false, true},
      {"   .5", false, true},
      {" 1.2.3", false, true},
      {" -2.0", false, true},
      {"\x82\x50\x82\x51 ", false, true},  // full-width "１２"
      {"   \x82", false, true},            // a double-byte character cut by the field's end
      {std::string(5, '\0'), false, false},
      {std::string("  3\0.4", 6), false, false},
      {"  3\t4", false, false},
      {"\x7F\x7F\x7F", false, false},
      {"\xFF\xFF\xFF\xFF\xFF", false, false},
      {"  \xA0 ", false, false},
      {"\x82\x0A  ", false, false},  // a line feed where the second byte of a character goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.field));
    EXPECT_EQ(HoldsOdds(c.field), c.odds);
    EXPECT_EQ(IsOddsFieldText(c.field), c.text);
  }
}

TEST(OddsFields, EveryOddsColumnOfEveryKindIsChecked) {
  // One record of each odds kind with odds in its first entry; then zero bytes in one odds field.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<OddsHeader>()> make;
    std::size_t length;
    std::size_t firstOdds;  // 1-based position of the first entry's odds field
    std::size_t spoiled;    // 1-based position of a field to fill with zero bytes
    std::size_t width;
    const char* field;  // the field named for it
  };
  const Case cases[] = {
      {"win: place odds of runner 2", [] { return std::make_unique<pWak>(); }, pWak::kLength, 143 + 3, 143 + 18 + 13, 5,
       "FukH(2)"},
      {"win: bracket pair 36", [] { return std::make_unique<pWak>(); }, pWak::kLength, 143 + 3, 467 + 10 * 35 + 5, 5,
       "Odds(36)"},
      {"quinella 98: wide odds of pair 153", [] { return std::make_unique<pUma98>(); }, pUma98::kLength, 145 + 7,
       145 + 25 * 152 + 19, 6, "WideH(153)"},
      {"quinella 95: pair 2", [] { return std::make_unique<pUma95>(); }, pUma95::kLength, 143 + 6, 143 + 12 + 6, 6,
       "Odds(2)"},
      {"exacta: pair 306", [] { return std::make_unique<pTan50>(); }, pTan50::kLength, 143 + 6, 143 + 12 * 305 + 6, 6,
       "Odds(306)"},
      {"trio: trio 816", [] { return std::make_unique<pFuk3>(); }, pFuk3::kLength, 143 + 9, 143 + 15 * 815 + 9, 6,
       "Odds(816)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<OddsHeader> reader = c.make();
    std::string r = BlankRecord(c.length);
    PutOddsHeader(r, "18");
    reader->SetRecord(r);
    OddsFieldsCheck check = reader->CheckOddsFields();
    EXPECT_TRUE(check.sane);
    EXPECT_FALSE(check.anyOdds);

    Put(r, c.firstOdds, std::string(c.width - 3, ' ') + "2.5");
    reader->SetRecord(r);
    check = reader->CheckOddsFields();
    EXPECT_TRUE(check.sane);
    EXPECT_TRUE(check.anyOdds);
    EXPECT_EQ(check.field, "");

    PutBytes(r, c.spoiled, std::string(c.width, '\0'));
    reader->SetRecord(r);
    check = reader->CheckOddsFields();
    EXPECT_FALSE(check.sane);
    EXPECT_EQ(check.field, c.field);
    EXPECT_TRUE(check.anyOdds);
  }
}

}  // namespace
}  // namespace tw
