/*
 * Turns PAT file names and record bytes into the names stored inside saved archives and the names
 * of the archives. StoredFileName finds the extension through the prefix table, then joins venue,
 * full-width day, "日" and a two-digit race. SavedDayPrefix cuts such a name back to its venue and
 * day.
 */
#include "patdata/saved/stored_names.h"

#include <array>
#include <utility>

#include "base/text/cp932.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "patdata/readers/text_functions.h"

namespace tw {
namespace {

// Same order as kSavedPrefixes; the first prefix that matches gives the extension.
constexpr std::array<std::pair<const char*, const char*>, 7> kExtensions = {{
    {"De", ".den"},
    {"Zo", ".wak"},
    {"Uo", ".uma"},
    {"So", ".tan"},
    {"Yo", ".fk3"},
    {"Ut", ".tkg"},
    {"Ks", ".sei"},
}};

// Folds ASCII letters only; every other byte, including double-byte halves, compares as it is.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

std::string StoredExtension(std::string_view prefix) {
  for (const auto& [p, ext] : kExtensions)
    if (EqualsIgnoringCase(prefix, p)) return ext;
  return {};
}

std::optional<std::string> StoredFileName(std::string_view name) {
  if (name.size() < 4 || name[2] != '-') return std::nullopt;
  const std::string prefix(name.substr(0, 2));
  const std::string ext = StoredExtension(prefix);
  if (ext.empty()) return std::nullopt;
  const bool results = EqualsIgnoringCase(prefix, "Ks");
  // 'Zo-52B' reads day '2' at 4 and race 'B' at 5; 'Ks-5942B' reads them at 6 and 7, both giving
  // '２日11'.
  const std::size_t dayAt = results ? 6 : 4, raceAt = results ? 7 : 5;  // 0-based
  // Guards the reads at dayAt and raceAt against a short name.
  if (name.size() <= raceAt) return std::nullopt;
  const char venueChar = name[3];
  // "a" or "A" gives 小倉 without asking VenueName.
  const std::string venue = Lower(venueChar) == 'a' ? "小倉" : VenueName(std::string_view(&venueChar, 1));
  if (venue.empty()) return std::nullopt;
  const char day = name[dayAt];
  auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!alnum(day) || !alnum(name[raceAt])) return std::nullopt;
  return venue + ToFullWidth(std::string(1, day)) + "日" + HexToDecimal2(std::string_view(&name[raceAt], 1)) + ext;
}

std::string ArchiveNameFromRecord(std::string_view record, std::string_view ext) {
  const bool odds = ext == ".wak" || ext == ".uma" || ext == ".tan" || ext == ".fk3";
  const std::size_t venueAt = odds ? 28 : 8;
  const std::string venueField = venueAt < record.size() ? std::string(record.substr(venueAt, 4)) : std::string();
  // Two characters of the venue field; a cut double-byte character decodes to nothing useful,
  // so take characters of the decoded text.
  std::u32string venue = DecodeUtf8(FromCp932(venueField));
  // Cut by decoded characters, not bytes, so two whole characters such as '東京' remain.
  if (venue.size() > 2) venue.resize(2);
  std::string name = EncodeUtf8(venue) + FromCp932(record.substr(0, std::min<std::size_t>(8, record.size())));
  std::string safe;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    safe.push_back((u < 0x20 || c == '/' || c == '\\' || c == ':' || u == 0x7F) ? '_' : c);
  }
  // An empty, "." or ".." name gets a leading "_", so the result never names the folder itself or
  // the one above it.
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  return safe + ".lzh";
}

std::string SavedDayPrefix(std::string_view storedName) {
  // Counts code points: '東京２日11.wak' gives '東京２日'.
  std::u32string chars = DecodeUtf8(storedName);
  if (chars.size() > 4) chars.resize(4);
  return EncodeUtf8(chars);
}

}  // namespace tw
