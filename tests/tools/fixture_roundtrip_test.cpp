// Files written by the fixture writer, read back by the PAT readers, give the values written:
// every field of every kind and version, every entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/width.h"
#include "fixture/layout.h"
#include "fixture/writer.h"
#include "patdata/meetings/uy_record.h"
#include "patdata/readers/pden.h"
#include "patdata/readers/pfuk3.h"
#include "patdata/readers/ptan50.h"
#include "patdata/readers/ptkg.h"
#include "patdata/readers/pwak.h"
#include "patdata/readers/sei_reader.h"
#include "patdata/readers/uma_reader.h"

namespace tw {
namespace {

using fixture::FieldSpec;
using fixture::RecordLayout;
using Values = std::map<std::string, std::vector<std::string>>;  // field -> entry 1, 2, ...

// Returns items[(i - 1) mod size], so 1-based entry numbers walk the list and wrap: with three
// items, entry 4 gives the first again. The list must not be empty.
template <typename T>
const T& Cycle(const std::vector<T>& items, int i) {
  return items[static_cast<std::size_t>(i - 1) % items.size()];
}

// Right-aligns value in width characters, so Number(5, 2) is " 5"; a longer value is written in
// full, not cut.
std::string Number(long long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
  return buffer;
}

// A value for entry i of a field that fits the field and differs from entry to entry.
std::string SampleValue(const RecordLayout& l, const FieldSpec& f, int i) {
  const std::string& n = f.name;
  // Results records (kind Ks) take results-style names and combination strings in the branches
  // below.
  const bool results = l.kind == "Ks";
  if (n == "Year") return "1999";
  if (n == "Month") return "05";
  // Month is zero-padded and Day space-padded; the header checks expect both to read back as " 5"
  // and " 9".
  if (n == "Day") return " 9";
  if (n == "Baba") return "小倉";
  if (n == "Kaiji") return "10";
  if (n == "Nichi") return "04";
  if (n == "Race") return " 9";
  if (n == "OddsHour" || n == "StartHour") return "15";
  if (n == "OddsMinute" || n == "StartMinute") return "05";
  if (n == "Racemei") return "天皇賞（秋）";
  // Only the 64-wide Joken gets the long condition text; other widths get the short one.
  if (n == "Joken") return f.width == 64 ? "サラ系４歳以上オープン　定量　（混合）（指定）" : "サラ系４歳以上オープン";
  if (n == "Tosu") return "18";
  if (n == "Kyori") return "2000";
  if (n == "SibaDirt") return "芝";
  if (n == "RightLeft") return "左";
  if (n == "Tenki") return "小雨";
  if (n == "Babajoutai") return "稍重";
  // Results records get half-width and ASCII names, other kinds full-width ones, including one
  // that starts with an ideographic space. RaceCard expects it trimmed and made half-width.
  if (n == "Bamei")
    return results ? Cycle<std::string>({"ｻｸﾗﾛｰﾚﾙ", "マヤノトップガン", "ABC"}, i)
                   : Cycle<std::string>({"サクラローレル", "マヤノトップガン", "ＡＢＣホース", "　ビワハイジ"}, i);
  // Kisi1 includes an empty name and an 8-character ASCII one; Kisi2's 10-digit entry is longer
  // than the 8 bytes RaceCard expects the reader to keep.
  if (n == "Kisi1") return Cycle<std::string>({"武", "岡部", "ABCDEFGH", ""}, i);
  if (n == "Kisi2") return Cycle<std::string>({"豊", "幸雄", "0123456789", "横山典弘"}, i);
  if (n == "Kinryou") return Cycle<std::string>({"57.0", "５５", "54.5", "", "53"}, i);
  // Codes 2, 3, 4 and 9 map to marks in HorseWeights; 1 and blank read back empty.
  if (n == "Minarai") return Cycle<std::string>({"2", "3", "4", "9", "1", ""}, i);
  if (n == "Batai") return Cycle<std::string>({"486", "", "512", "0"}, i);
  if (n == "Zogen") return Cycle<std::string>({" 4", "12", "", "0"}, i);
  // Codes 1, 2 and 7 map to signs in HorseWeights; 3, 6 and blank read back empty.
  if (n == "PlsMns") return Cycle<std::string>({"1", "2", "3", "6", "7", ""}, i);
  if (n == "Chaksa")
    return f.width == 16 ? Cycle<std::string>({"", "１馬身１／２", "ハナ"}, i)
                         : Cycle<std::string>({"", "ハナ", "1 1/2", "大差"}, i);
  // Every field ending in Haito cycles through a small payout, a large one, blank and zero. Entry
  // 2 is 12340 · 2 = 24680, which ResultsOfEveryVersion expects as "24,680".
  if (n.size() > 5 && n.substr(n.size() - 5) == "Haito")
    return Cycle<std::string>({Number(260 + i, f.width), Number(12340L * i, f.width), "", "0"}, i);
  // Bracket pairs wrap within 1 to 8: entry 1 gives "2-5".
  if (results && (n == "WakRen")) return std::to_string(i % 8 + 1) + "-" + std::to_string((i + 3) % 8 + 1);
  // Entry 1 gives " 1-10", two-wide horse numbers joined by a dash.
  if (results && (n == "UmaRen" || n == "WideRen" || n == "UmaTan")) return Number(i, 2) + "-" + Number(i + 9, 2);
  // Trio combinations are produced for every kind: entry 1 gives " 1- 2-10".
  if (n == "UmaFuk3") return Number(i, 2) + "-" + Number(i + 1, 2) + "-" + Number(i + 9, 2);
  if (results && (n == "Tan" || n == "Fuk" || n == "Chakjun" || n == "ChakUma")) return Number(i, 2);
  // Entries 3, 10, 17 and so on are the ﾄﾘｹｼ mark, and entries 5, 12 and so on are blank. Other
  // entries are i · 13 plus a tenth digit, so entry 1 is " 13.1" before padding; the RoundTrip
  // test reads entry 3 of Tan as this mark.
  if (n == "Tan" || n == "FukL" || n == "FukH" || (l.kind == "Zo" && n == "Odds"))
    return i % 7 == 3 ? "ﾄﾘｹｼ" : i % 7 == 5 ? "" : Number(i * 13, 3) + "." + std::to_string(i % 10);
  // Prints (i mod 900) · 11.1 to one decimal at the field's width, with WideH one above WideL;
  // entries 7, 57, 107 and so on are blank.
  if (n == "Odds" || n == "WideL" || n == "WideH") {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*.1f", f.width, (i % 900) * 11.1 + (n == "WideH" ? 1 : 0));
    return i % 50 == 7 ? "" : buffer;
  }
  // The bool adds 1 for WakBan2, so entry 1 gives brackets "2" and "3".
  if (n == "WakBan1" || n == "WakBan2") return std::to_string((i + (n == "WakBan2")) % 8 + 1);
  // Horse numbers and any other number field: zero-padded entry numbers.
  char buffer[32];
  // One-wide fields cycle 0 to 9 and wider ones 0 to 99, zero-padded: entry 5 of a two-wide field
  // is "05".
  std::snprintf(buffer, sizeof buffer, "%0*d", f.width, i % (f.width == 1 ? 10 : 100));
  return buffer;
}

// Entries are pushed in order 1..count, so v[name][i - 1] holds entry i; Check and Written index
// it that way.
Values FillEveryField(const RecordLayout& l) {
  Values v;
  for (const FieldSpec& f : l.fields)
    for (int i = 1; i <= f.count; ++i) v[f.name].push_back(SampleValue(l, f, i));
  return v;
}

// Indexed fields become arrays of all their entries, and the rest become their single first value,
// the two shapes the writer accepts.
nlohmann::json Fields(const RecordLayout& l, const Values& values) {
  nlohmann::json fields = nlohmann::json::object();
  for (const FieldSpec& f : l.fields) {
    const auto& entries = values.at(f.name);
    fields[f.name] = f.Indexed() ? nlohmann::json(entries) : nlohmann::json(entries.front());
  }
  return fields;
}

// The field's text as it stands in the file (padded to its width), decoded.
std::string Raw(const RecordLayout& l, const std::string& field, const std::string& value) {
  // Pads the value exactly as the writer does and decodes the CP932 bytes back, so expectations
  // start from the text that really sits in the file.
  const FieldSpec* f = l.Find(field);
  return FromCp932(fixture::FieldBytes(value, f->width, f->align, field));
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the current test's name, so every test and process
    // writes to a separate place that TearDown removes.
    dir_ = std::filesystem::temp_directory_path() / ("tw_roundtrip_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes every field of a layout; returns the path.
  std::string Write(const RecordLayout& l) {
    // Write must run before Check, Written or ExpectEveryFieldChecked, because it sets values_ and
    // layout_, which they read.
    values_ = FillEveryField(l);
    layout_ = &l;
    nlohmann::json d = {{"kind", l.kind},
                        {"version", l.version},
                        {"file", l.kind + l.version + ".jra"},
                        {"fields", Fields(l, values_)}};
    // The file name is kind plus version plus ".jra", a plain name, as WriteDescriptionFile
    // requires.
    return fixture::WriteDescriptionFile(d, dir_).string();
  }

  using Reader = std::function<std::string(int)>;
  using Expect = std::function<std::string(const std::string& raw)>;

  // Every entry of field read back through read gives expect(the field's text in the file).
  void Check(
      const std::string& field, const Reader& read, const Expect& expect = [](const std::string& raw) { return raw; }) {
    const FieldSpec* f = layout_->Find(field);
    ASSERT_NE(f, nullptr) << field;
    // The field counts as checked even when some entries then fail, so coverage failures and value
    // failures are reported separately.
    checked_.insert(field);
    for (int i = 1; i <= f->count; ++i) {
      const std::string& written = values_.at(field)[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(read(i), expect(Raw(*layout_, field, written)))
          << layout_->kind << layout_->version << " " << field << "(" << i << ") written '" << written << "'";
    }
  }
  std::string Written(const std::string& field, int i = 1) const {
    return Raw(*layout_, field, values_.at(field)[static_cast<std::size_t>(i - 1)]);
  }
  void Covered(std::initializer_list<const char*> fields) {
    for (const char* f : fields) checked_.insert(f);
  }
  // Fails once for each layout field that was passed to neither Check nor Covered, so a field
  // added to a layout needs a matching check here.
  void ExpectEveryFieldChecked() const {
    for (const FieldSpec& f : layout_->fields) EXPECT_TRUE(checked_.count(f.name)) << "not checked: " << f.name;
  }

  template <typename R>
  void CheckOddsHeader(const R& r) {
    // Month, Day, Kaiji and Nichi expect fixed strings rather than values derived from the raw
    // text, because the readers reformat these fields.
    Check("Year", [&](int) { return r.Year(); });
    Check(
        "Month", [&](int) { return r.Month(); }, [](const std::string&) { return " 5"; });
    Check(
        "Day", [&](int) { return r.Day(); }, [](const std::string&) { return " 9"; });
    Check("Baba", [&](int) { return r.Baba(); });
    Check(
        "Kaiji", [&](int) { return r.Kaiji(); }, [](const std::string&) { return "0"; });
    Check(
        "Nichi", [&](int) { return r.Nichi(); }, [](const std::string&) { return "4"; });
    Check("Race", [&](int) { return r.Race(); });
    // Odds time comes from two fields at once, so it is compared as one string, and both fields
    // are then marked covered.
    EXPECT_EQ(r.GetOddsTime(), "15:05");
    Covered({"OddsHour", "OddsMinute"});
    Check(
        "Racemei", [&](int) { return r.Racemei(); }, [](const std::string& s) { return std::string(Trim(s)); });
    Check(
        "Joken", [&](int) { return r.Joken(); }, [](const std::string& s) { return std::string(Trim(s)); });
    Check("Tosu", [&](int) { return r.Tosu(); });
  }
  template <typename R>
  void CheckRaceHeader(const R& r) {
    Check("Year", [&](int) { return r.Year(); });
    Check(
        "Month", [&](int) { return r.Month(); }, [](const std::string&) { return " 5"; });
    Check(
        "Day", [&](int) { return r.Day(); }, [](const std::string&) { return " 9"; });
    Check("Baba", [&](int) { return r.Baba(); });
    Check(
        "Kaiji", [&](int) { return r.Kaiji(); }, [](const std::string&) { return "0"; });
    Check(
        "Nichi", [&](int) { return r.Nichi(); }, [](const std::string&) { return "4"; });
    Check("Race", [&](int) { return r.Race(); });
  }

  std::filesystem::path dir_;
  Values values_;
  const RecordLayout* layout_ = nullptr;
  std::set<std::string> checked_;
  // Load flags and runner count set by each reader's load call; the tests assert the matching
  // Loaded flag before reading fields.
  PatFlags flags_;
};

std::string Trimmed(const std::string& s) { return std::string(Trim(s)); }
// The win, place and bracket odds readers return the field text with one extra leading space.
std::string Spaced(const std::string& s) { return " " + s; }

std::string Payout(const std::string& raw) {
  // A blank payout reads back empty; otherwise the number gets thousands commas, so "   24680"
  // gives "24,680" and "0" stays "0".
  if (Trim(raw).empty()) return "";
  long long v = IntegerValue(raw);
  std::string digits = std::to_string(v), out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

TEST_F(RoundTrip, WinPlaceAndBracketOdds) {
  pWak r;
  r.Pat_Wak(Write(fixture::LayoutFor("Zo")), flags_);
  ASSERT_TRUE(flags_.WakLoaded);
  // 18 matches the 18 win-odds entries the layout holds.
  EXPECT_EQ(flags_.RunnerCount, 18);
  CheckOddsHeader(r);
  Check("UmaBan", [&](int i) { return r.UmaBan(i); });
  Check(
      "Tan", [&](int i) { return r.Tan(i); }, Spaced);
  Check(
      "FukL", [&](int i) { return r.FukL(i); }, Spaced);
  Check(
      "FukH", [&](int i) { return r.FukH(i); }, Spaced);
  Check("WakBan1", [&](int k) { return r.WakBan1(k); });
  Check("WakBan2", [&](int k) { return r.WakBan2(k); });
  Check(
      "Odds", [&](int k) { return r.Odds(k); }, Spaced);
  // Entry 3 is SampleValue's ﾄﾘｹｼ case: it is right-aligned in 5 bytes, then gets the reader's
  // extra space.
  EXPECT_EQ(r.Tan(3), "  ﾄﾘｹｼ");
  EXPECT_EQ(r.SeiFile(), "A9049");  // Kokura, 1999, meeting '10', day 4, race 9
  ExpectEveryFieldChecked();
}

TEST_F(RoundTrip, QuinellaAndWideOddsOfBothVersions) {
  for (const char* version : {"98", "95"}) {
    // Each version writes its own layout, so coverage starts over.
    checked_.clear();
    std::unique_ptr<UmaReader> r;
    if (std::string(version) == "98")
      r = std::make_unique<pUma98>();
    else
      r = std::make_unique<pUma95>();
    r->Pat_Uma(Write(fixture::LayoutFor("Uo", version)), flags_);
    ASSERT_TRUE(flags_.UmaLoaded);
    CheckOddsHeader(*r);
    Check("UmaBan1", [&](int k) { return r->UmaBan1(k); });
    Check("UmaBan2", [&](int k) { return r->UmaBan2(k); });
    Check("Odds", [&](int k) { return r->Odds(k); });
    if (std::string(version) == "98") {
      Check("WideL", [&](int k) { return r->WideL(k); });
      Check("WideH", [&](int k) { return r->WideH(k); });
    } else {
      // Version 95 has no wide fields, and its reader returns empty for every wide entry.
      for (int k = 1; k <= 153; ++k) EXPECT_EQ(r->WideL(k), "");
    }
    // UmaRen of entry 12 joins the two horse numbers as written, with a dash.
    EXPECT_EQ(r->UmaRen(12), Written("UmaBan1", 12) + "-" + Written("UmaBan2", 12));
    ExpectEveryFieldChecked();
  }
}

TEST_F(RoundTrip, ExactaOdds) {
  pTan50 r;
  r.Pat_Uma(Write(fixture::LayoutFor("So")), flags_);
  ASSERT_TRUE(flags_.TanLoaded);
  CheckOddsHeader(r);
  Check("UmaBan1", [&](int k) { return r.UmaBan1(k); });
  Check("UmaBan2", [&](int k) { return r.UmaBan2(k); });
  Check("Odds", [&](int k) { return r.Odds(k); });
  ExpectEveryFieldChecked();
}

TEST_F(RoundTrip, TrioOdds) {
  pFuk3 r;
  r.Pat_Uma(Write(fixture::LayoutFor("Yo")), flags_);
  ASSERT_TRUE(flags_.Fuk3Loaded);
  CheckOddsHeader(r);
  Check("UmaBan1", [&](int k) { return r.UmaBan1(k); });
  Check("UmaBan2", [&](int k) { return r.UmaBan2(k); });
  Check("UmaBan3", [&](int k) { return r.UmaBan3(k); });
  Check("Odds", [&](int k) { return r.Odds(k); });
  ExpectEveryFieldChecked();
}

TEST_F(RoundTrip, RaceCard) {
  pDen r;
  r.Pat_den(Write(fixture::LayoutFor("De")), flags_);
  ASSERT_TRUE(flags_.DenLoaded);
  CheckRaceHeader(r);
  EXPECT_EQ(r.StartTime(), "15:05");
  Covered({"StartHour", "StartMinute"});
  Check("SibaDirt", [&](int) { return r.SibaDirt(); });
  Check("RightLeft", [&](int) { return r.RightLeft(); });
  Check("Kyori", [&](int) { return r.Kyori(); });
  Check(
      "Racemei", [&](int) { return r.Racemei(); }, Trimmed);
  Check(
      "Joken", [&](int) { return r.Joken(); }, Trimmed);
  Check("Tosu", [&](int) { return r.Tosu(); });
  Check("Wak", [&](int i) { return r.Wak(i); });
  Check("Uma", [&](int i) { return r.Uma(i); });
  Check(
      "Bamei", [&](int i) { return r.Bamei(i); },
      [](const std::string& s) { return Trimmed(ToHalfWidth(Trimmed(s))); });
  Check(
      "Kinryou", [&](int i) { return r.Kinryou(i); },
      [](const std::string& s) {
        std::string half = ToHalfWidth(s);
        // Numeric weights pass through DisplayNumber after half-width conversion, so "57.0" gives
        // "57" and "５５" gives "55". A blank or zero weight stays as its padded text, such as "
        // ".
        return NumericValue(half) != 0 ? DisplayNumber(NumericValue(half)) : half;
      });
  for (int i = 1; i <= 18; ++i)
    EXPECT_EQ(r.Kisi(i), Trimmed(Written("Kisi1", i)) + Trimmed(FromCp932(ToCp932(Written("Kisi2", i)).substr(0, 8))));
  Covered({"Kisi1", "Kisi2"});
  EXPECT_EQ(r.Bamei(1), "ｻｸﾗﾛｰﾚﾙ");
  EXPECT_EQ(r.Bamei(3), "ABCﾎｰｽ");
  EXPECT_EQ(r.Kisi(1), "武豊");
  EXPECT_EQ(r.Kisi(3), "ABCDEFGH01234567");
  EXPECT_EQ(r.Kinryou(1), "57");
  EXPECT_EQ(r.Kinryou(2), "55");
  EXPECT_EQ(r.Kinryou(3), "54.5");
  EXPECT_EQ(r.Kinryou(4), "    ");
  ExpectEveryFieldChecked();
}

TEST_F(RoundTrip, HorseWeights) {
  pTkg r;
  r.Pat_Tkg(Write(fixture::LayoutFor("Ut")), flags_);
  ASSERT_TRUE(flags_.TkgLoaded);
  CheckRaceHeader(r);
  EXPECT_EQ(r.StartTime(), "15:05");
  Covered({"StartHour", "StartMinute"});
  Check("Kyori", [&](int) { return r.Kyori(); });
  Check(
      "Racemei", [&](int) { return r.Racemei(); }, Trimmed);
  Check(
      "Joken", [&](int) { return r.Joken(); }, Trimmed);
  Check("Tosu", [&](int) { return r.Tosu(); });
  Check("Uma", [&](int i) { return r.Uma(i); });
  const std::map<std::string, std::string> marks = {{"2", "☆"}, {"3", "▲"}, {"4", "△"}, {"9", "ﾄﾘｹｼ"}};
  Check(
      "Minarai", [&](int i) { return r.Minarai(i); },
      [&](const std::string& s) {
        auto it = marks.find(Trimmed(s));
        return it == marks.end() ? std::string() : it->second;
      });
  const std::map<std::string, std::string> signs = {{"1", "+"}, {"2", "-"}, {"7", "初"}};
  Check(
      "PlsMns", [&](int i) { return r.PlsMns(i); },
      [&](const std::string& s) {
        auto it = signs.find(Trimmed(s));
        return it == signs.end() ? std::string() : it->second;
      });
  Check(
      "Batai", [&](int i) { return r.Batai(i); },
      [](const std::string& s) { return NumericValue(s) != 0 ? DisplayNumber(NumericValue(s)) : s; });
  Check(
      "Zogen", [&](int i) { return r.Zogen(i); }, Trimmed);
  EXPECT_EQ(r.Minarai(4), "ﾄﾘｹｼ");
  EXPECT_EQ(r.PlsMns(5), "初");
  EXPECT_EQ(r.Batai(2), "   ");
  ExpectEveryFieldChecked();
}

TEST_F(RoundTrip, ResultsOfEveryVersion) {
  // Each results version gets its own reader class and layout, and coverage is cleared per pass.
  for (const char* version : {"50", "98", "95"}) {
    checked_.clear();
    std::unique_ptr<SeiReader> r;
    std::string v = version;
    if (v == "50")
      r = std::make_unique<pSei50>();
    else if (v == "98")
      r = std::make_unique<pSei98>();
    else
      r = std::make_unique<pSei95>();
    r->Pat_Sei(Write(fixture::LayoutFor("Ks", version)), flags_);
    ASSERT_TRUE(flags_.SeiLoaded);
    CheckRaceHeader(*r);
    Check(
        "Tenki", [&](int) { return r->Tenki(); }, Trimmed);
    Check(
        "Babajoutai", [&](int) { return r->Babajoutai(); }, Trimmed);
    Check(
        "Racemei", [&](int) { return r->Racemei(); }, Trimmed);
    Check(
        "Joken", [&](int) { return r->Joken(); }, Trimmed);
    Check("Chakjun", [&](int i) { return r->Chakjun(i); });
    Check("ChakUma", [&](int i) { return r->ChakUma(i); });
    Check("Bamei", [&](int i) { return r->Bamei(i); });
    Check("Chaksa", [&](int i) { return r->Chaksa(i); });
    Check("Tan", [&](int i) { return r->Tan(i); });
    Check(
        "TanHaito", [&](int i) { return r->TanHaito(i); }, Payout);
    Check("Fuk", [&](int i) { return r->Fuk(i); });
    Check(
        "FukHaito", [&](int i) { return r->FukHaito(i); }, Payout);
    Check("WakRen", [&](int i) { return r->WakRen(i); });
    Check(
        "WakHaito", [&](int i) { return r->WakHaito(i); }, Payout);
    Check("UmaRen", [&](int i) { return r->UmaRen(i); });
    Check(
        "UmaHaito", [&](int i) { return r->UmaHaito(i); }, Payout);
    if (v != "95") {
      Check("WideRen", [&](int i) { return r->WideRen(i); });
      Check(
          "WideHaito", [&](int i) { return r->WideHaito(i); }, Payout);
    } else {
      EXPECT_EQ(r->WideRen(1), "");
    }
    if (v == "50") {
      Check("UmaTan", [&](int i) { return r->UmaTan(i); });
      Check(
          "UmaTanHaito", [&](int i) { return r->UmaTanHaito(i); }, Payout);
      Check("UmaFuk3", [&](int i) { return r->UmaFuk3(i); });
      Check(
          "UmaFuk3Haito", [&](int i) { return r->UmaFuk3Haito(i); }, Payout);
      // In version 50, Kakutei for the first seven places equals the finishing-order field.
      for (int i = 1; i <= 7; ++i) EXPECT_EQ(r->Kakutei(i), r->Chakjun(i));
    } else {
      EXPECT_EQ(r->UmaTan(1), "");
      EXPECT_EQ(r->UmaFuk3(1), "");
    }
    // Entry 2 of TanHaito is the 24680 value from SampleValue, with its comma.
    EXPECT_EQ(r->TanHaito(2), "24,680");
    ExpectEveryFieldChecked();
  }
}

TEST_F(RoundTrip, VotingReports) {
  const RecordLayout& l = fixture::LayoutFor("Uy");
  std::optional<uy::Report> r = uy::Read(Write(l));
  ASSERT_TRUE(r.has_value());
  // Voting report fields read back as the padded text written, with no reformatting.
  EXPECT_EQ(r->Year, Written("Year"));
  EXPECT_EQ(r->Month, Written("Month"));
  EXPECT_EQ(r->Day, Written("Day"));
  EXPECT_EQ(r->Limit, Written("Limit"));
  EXPECT_EQ(r->Bank, Written("Bank"));
  EXPECT_EQ(r->Venue, Written("Venue"));
  EXPECT_EQ(r->Kaiji, Written("Kaiji"));
  EXPECT_EQ(r->Nichi, Written("Nichi"));
  EXPECT_EQ(r->Weekday, Written("Weekday"));
}

}  // namespace
}  // namespace tw
