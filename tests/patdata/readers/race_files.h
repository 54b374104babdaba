/*
 * Builds, for one race, a record of each of the seven file kinds, keyed by file-name prefix, at
 * the 1-based positions the readers expect. patType chooses the quinella layout (wide odds or not)
 * and the results record's length and layout. Every odds value is computed from the horse or
 * bracket numbers, so a test can predict any entry. The optional tosu map overrides the
 * runner-count text of chosen files, e.g. to make files disagree.
 */
#pragma once
// The seven record kinds of one whole race, filled in every field, for race-loading tests and
// benchmarks: Tokyo, 1999-10-23, meeting 4, day 2, race 11 (live key "52B", results key "5942B").
#include <cstdio>
#include <map>
#include <string>

#include "patdata/combination/combination.h"
#include "record_builder.h"

namespace tw::testing {

// Space-padded two-digit text, e.g. 7 gives " 7"; Zero2 below gives "07".
inline std::string Num2(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%2d", n);
  return b;
}
inline std::string Zero2(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
// Right-aligns v with one decimal in width characters: Odds(2.5, 5) gives "  2.5". A wider value
// would run past the field, but the largest values produced here (30.4 win, 61.0 trio) fit.
inline std::string Odds(double v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*.1f", width, v);
  return b;
}

// Records by file prefix ("De-", "Ut-", "Zo-", "Uo-", "So-", "Yo-", "Ks-") for a PAT type and
// field size; tosu sets the runner-count text of each file (default: the field size).
inline std::map<std::string, std::string> RaceRecords(int patType, int n,
                                                      const std::map<std::string, std::string>& tosu = {}) {
  // Returns the override for the prefix if one was given, else the field size as two characters.
  auto tosuOf = [&](const std::string& prefix) {
    auto it = tosu.find(prefix);
    return it == tosu.end() ? Num2(n) : it->second;
  };
  std::map<std::string, std::string> out;
  // Race card.
  std::string den = BlankRecord(958);
  Put(den, 1, "1999");
  Put(den, 5, "10");
  Put(den, 7, "23");
  Put(den, 9, "東京");
  Put(den, 17, "04");
  Put(den, 19, "02");
  Put(den, 21, "11");
  Put(den, 23, "15");
  Put(den, 25, "40");
  Put(den, 27, "芝");
  Put(den, 29, "左");
  Put(den, 31, "2000");
  Put(den, 35, "天皇賞（秋）");
  Put(den, 63, "３歳以上オープン");
  Put(den, 91, tosuOf("De-"));
  for (int i = 1; i <= n; ++i) {
    // Race-card entries are 48 bytes long from byte 93. The bracket number comes from BracketOf,
    // so it follows the field size n.
    const std::size_t e = 93 + 48 * static_cast<std::size_t>(i - 1);
    Put(den, e, Num2(BracketOf(i, n)));
    Put(den, e + 2, Num2(i));
    Put(den, e + 6, "ウマ" + std::to_string(i));
    Put(den, e + 24, "騎手");
    Put(den, e + 32, "名" + std::to_string(i));
    Put(den, e + 44, "57.0");
  }
  out["De-"] = den;
  // Horse weights.
  std::string tkg = BlankRecord(270);
  Put(tkg, 1, "1999");
  Put(tkg, 5, "10");
  Put(tkg, 7, "23");
  Put(tkg, 9, "東京");
  Put(tkg, 17, "04");
  Put(tkg, 19, "02");
  Put(tkg, 21, "11");
  Put(tkg, 23, "15");
  Put(tkg, 25, "40");
  Put(tkg, 27, "2000");
  Put(tkg, 31, "天皇賞（秋）");
  Put(tkg, 59, "３歳以上オープン");
  Put(tkg, 87, tosuOf("Ut-"));
  for (int i = 1; i <= n; ++i) {
    const std::size_t e = 89 + 10 * static_cast<std::size_t>(i - 1);
    Put(tkg, e, Num2(i));
    // Only runner 3 gets a "3" at +2. The value at +3 runs 441, 442, …; at +6 is i mod 10, and at
    // +8 is "1" for odd and "2" for even runners.
    Put(tkg, e + 2, i == 3 ? "3" : " ");
    Put(tkg, e + 3, std::to_string(440 + i));
    Put(tkg, e + 6, Num2(i % 10));
    Put(tkg, e + 8, i % 2 ? "1" : "2");
  }
  out["Ut-"] = tkg;
  // The odds header, shared by the four odds files.
  auto oddsHeader = [&](std::size_t length, const std::string& prefix) {
    // Positions match the odds header that pwak_test decodes: date at 1 to 8, track at 29, meeting
    // at 37, day at 39, race at 41, hour and minute at 45 and 47, name at 49, conditions at 77,
    // runner count at 141.
    std::string r = BlankRecord(length);
    Put(r, 1, "1999");
    Put(r, 5, "10");
    Put(r, 7, "23");
    Put(r, 29, "東京");
    Put(r, 37, "04");
    Put(r, 39, "02");
    Put(r, 41, "11");
    Put(r, 45, "15");
    Put(r, 47, "05");
    Put(r, 49, "天皇賞（秋）");
    Put(r, 77, "３歳以上オープン");
    Put(r, 141, tosuOf(prefix));
    return r;
  };
  std::string wak = oddsHeader(828, "Zo-");
  for (int i = 1; i <= n; ++i) {
    const std::size_t e = 143 + 18 * static_cast<std::size_t>(i - 1);
    Put(wak, e + 1, Num2(i));
    // (i*7) mod n scatters the odds away from horse-number order. For n = 18 the values are
    // distinct, since 7 and 18 share no factor: runner 1 gets 7 (win 13.4) and runner 18 gets 0
    // (win 1.5). For n = 7 or 14 values repeat, giving tied ranks.
    Put(wak, e + 3, Odds(1.5 + 1.7 * ((i * 7) % n), 5));
    Put(wak, e + 8, Odds(1.1 + 0.3 * ((i * 7) % n), 5));
    Put(wak, e + 13, Odds(1.6 + 0.5 * ((i * 7) % n), 5));
  }
  for (int a = 1; a <= 8; ++a)
    for (int b = a; b <= 8; ++b) {
      // All 36 bracket pairs are written whatever n is. The odds are 2.0 + a*b, so pair 3-5 reads
      // "17.0".
      const std::size_t e = 467 + 10 * static_cast<std::size_t>(BracketPairIndex(a, b) - 1);
      Put(wak, e + 2, std::to_string(a));
      Put(wak, e + 3, "-");
      Put(wak, e + 4, std::to_string(b));
      Put(wak, e + 5, Odds(2.0 + a * b, 5));
    }
  out["Zo-"] = wak;
  // Quinella (and wide for types 0 and 1).
  const bool wide = patType != 2;
  // 3971 bytes is the pUma98 layout with 25-byte entries from 145, and 1980 bytes is pUma95 with
  // 12-byte entries from 143, the same layouts QuinellaRecord uses in pair_readers_test.
  std::string uma = oddsHeader(wide ? 3971 : 1980, "Uo-");
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      const std::size_t k = static_cast<std::size_t>(PairIndex(a, b, n) - 1);
      if (wide) {
        const std::size_t e = 145 + 25 * k;
        Put(uma, e + 2, Zero2(a));
        Put(uma, e + 4, "-");
        Put(uma, e + 5, Zero2(b));
        Put(uma, e + 7, Odds(3.0 + a + b, 6));
        Put(uma, e + 13, Odds(1.0 + (a + b) / 4.0, 6));
        Put(uma, e + 19, Odds(1.5 + (a + b) / 3.0, 6));
      } else {
        const std::size_t e = 143 + 12 * k;
        Put(uma, e + 1, Zero2(a));
        Put(uma, e + 3, "-");
        Put(uma, e + 4, Zero2(b));
        Put(uma, e + 6, Odds(3.0 + a + b, 6));
      }
    }
  out["Uo-"] = uma;
  // Exacta.
  std::string tan = oddsHeader(3816, "So-");
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      if (a == b) continue;
      // n*(n-1) ordered pairs of 12 bytes each; for 18 runners the last entry ends at 143 + 12*306
      // = 3815, one byte short of the 3816-byte length.
      const std::size_t e = 143 + 12 * static_cast<std::size_t>(ExactaIndex(a, b, n) - 1);
      Put(tan, e + 1, Zero2(a));
      Put(tan, e + 3, "-");
      Put(tan, e + 4, Zero2(b));
      Put(tan, e + 6, Odds(5.0 + 2 * a + b, 6));
    }
  out["So-"] = tan;
  // Trio.
  std::string fuk3 = oddsHeader(12384, "Yo-");
  TrioOffsets offsets;
  bool ok = true;
  // The offsets table must exist before TrioIndex is called below. With 18 runners, the 816
  // entries of 15 bytes end at 143 + 15*816 = 12383.
  BuildTrioOffsets(offsets, n, ok);
  for (int h = 1; h <= n; ++h)
    for (int m = h + 1; m <= n; ++m)
      for (int t = m + 1; t <= n; ++t) {
        const std::size_t e = 143 + 15 * static_cast<std::size_t>(TrioIndex(offsets, h, m, t, n) - 1);
        Put(fuk3, e + 1, Zero2(h));
        Put(fuk3, e + 3, "-");
        Put(fuk3, e + 4, Zero2(m));
        Put(fuk3, e + 6, "-");
        Put(fuk3, e + 7, Zero2(t));
        Put(fuk3, e + 9, Odds(10.0 + h + m + t, 6));
      }
  out["Yo-"] = fuk3;
  // Results, in the layout of the PAT type.
  const std::size_t seiLength = patType == 0 ? 848 : patType == 1 ? 714 : 576;
  // The result record's length is 848, 714 or 576 for PAT types 0, 1 and 2, and the finisher count
  // and the position of the text at win below also change with the type.
  std::string sei = BlankRecord(seiLength);
  Put(sei, 1, "1999");
  Put(sei, 5, "10");
  Put(sei, 7, "23");
  Put(sei, 9, "東京");
  Put(sei, 17, "04");
  Put(sei, 19, "02");
  Put(sei, 21, "11");
  Put(sei, 23, "晴");
  Put(sei, 27, "良");
  Put(sei, 35, "天皇賞（秋）");
  Put(sei, 63, "３歳以上オープン");
  const int finishers = patType == 2 ? 5 : 7;
  for (int i = 1; i <= finishers; ++i) {
    const std::size_t e = 91 + 40 * static_cast<std::size_t>(i - 1);
    Put(sei, e, Num2(i));
    // Finisher i is horse i+1, so the winner is horse 2, matching the " 2" written at win. The
    // winner's margin field is left blank.
    Put(sei, e + 2, Num2(i + 1));
    Put(sei, e + 4, "ｳﾏ" + std::to_string(i + 1));
    Put(sei, e + 22, i == 1 ? "" : "ｸﾋﾞ");
  }
  const std::size_t win = patType == 0 ? 378 : patType == 1 ? 376 : 375;
  Put(sei, win, " 2");
  Put(sei, win + 2, "     260");
  out["Ks-"] = sei;
  return out;
}

}  // namespace tw::testing
