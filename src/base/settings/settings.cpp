/*
 * Reads and writes the settings file. ReadSettings reads at most 200 lines of code page 932 text
 * and turns each into UTF-8 with its value after the first '='. It finds keys by substring, and
 * the last matching line wins. SettingsFileLines builds the whole file, section by section, from a
 * Settings value. WriteSettings refuses any line with CR, LF or NUL, encodes the rest as code page
 * 932 with CR LF, and replaces the file through a durable temporary file. The subscriber number
 * and PIN stay in clear in Settings and are scrambled only in the file; the PIN's filler digits
 * come from a RandomDigitSource the caller supplies.
 */
#include "base/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <locale>
#include <memory>
#include <random>
#include <sstream>

#include "base/files/durable_file.h"
#include "base/text/cp932.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"

namespace tw {

// Pointer-to-member pairs let one loop read and another write all 26 position fields in the same
// file order.
const std::array<PositionKey, 26> kPositionKeys = {{
    {"frmMainTop=", &Settings::frmMainTop},   {"frmMainLeft=", &Settings::frmMainLeft},
    {"frmBetTop=", &Settings::frmBetTop},     {"frmBetLeft=", &Settings::frmBetLeft},
    {"frmDenTop=", &Settings::frmDenTop},     {"frmDenLeft=", &Settings::frmDenLeft},
    {"frmWakTop=", &Settings::frmWakTop},     {"frmWakLeft=", &Settings::frmWakLeft},
    {"frmUmaTop=", &Settings::frmUmaTop},     {"frmUmaLeft=", &Settings::frmUmaLeft},
    {"frmWideTop=", &Settings::frmWideTop},   {"frmWideLeft=", &Settings::frmWideLeft},
    {"frmTanTop=", &Settings::frmTanTop},     {"frmTanLeft=", &Settings::frmTanLeft},
    {"frmFuk3Top=", &Settings::frmFuk3Top},   {"frmFuk3Left=", &Settings::frmFuk3Left},
    {"frmUf3Top=", &Settings::frmUf3Top},     {"frmUf3Left=", &Settings::frmUf3Left},
    {"frmNinkiTop=", &Settings::frmNinkiTop}, {"frmNinkiLeft=", &Settings::frmNinkiLeft},
    {"frmSeiTop=", &Settings::frmSeiTop},     {"frmSeiLeft=", &Settings::frmSeiLeft},
    {"frmKisiTop=", &Settings::frmKisiTop},   {"frmKisiLeft=", &Settings::frmKisiLeft},
    {"frmZenTop=", &Settings::frmZenTop},     {"frmZenLeft=", &Settings::frmZenLeft},
}};

// Twelve of these windows also have position keys and keep only a size here. frmYosou and
// frmSeason have none, so their place is kept here as well.
const std::array<const char*, 14> kExtentWindows = {
    "frmMain", "frmDen",   "frmWak", "frmUma",  "frmWide", "frmTan",   "frmFuk3",
    "frmUf3",  "frmNinki", "frmSei", "frmKisi", "frmZen",  "frmYosou", "frmSeason",
};

// Compares the whole key, so "frmYosou" builds "frmYosouTop=", matches nothing and gives false.
bool HasPositionKeys(const std::string& window) {
  const std::string top = window + "Top=";
  return std::any_of(kPositionKeys.begin(), kPositionKeys.end(),
                     [&](const PositionKey& key) { return top == key.key; });
}

const std::array<const char*, 3> kSiteSchemeKeys = {"IpatScheme=", "IpatInfoScheme=", "APatScheme="};
const std::array<const char*, 3> kSiteHostKeys = {"IpatHost=", "IpatInfoHost=", "APatHost="};

namespace {

// These arrays follow the order of FolderIndex, PrivateIndex, WaitIndex and WebIndex, and loops
// index them in step with the Settings arrays.
constexpr const char* kFolderKeys[5] = {"PatDir=", "OddsDir=", "SaveDir=", "PatBet=", "Vorn="};
constexpr const char* kPrivateKeys[5] = {"INET-ID=", "PatNum=", "PassWord=", "P-ARS=", "A-PAT="};
constexpr const char* kWaitKeys[3] = {"WaitStart=", "WaitSend=", "WaitIE="};
constexpr const char* kWebKeys[3] = {"JraUrl=", "HomePageUrl=", "SupportMail="};
// Lines past the 200th are never split or searched.
constexpr std::size_t kMaxLines = 200;
// Sizes and places beyond any screen are not kept.
constexpr long long kMaxExtentTwips = 1000000;
constexpr long long kMaxCapYen = 999999999;  // a cap above a billion yen is no cap worth keeping apart

// The subscriber number is written as clear[kPatNumOrder[0]], clear[kPatNumOrder[1]], ...
constexpr int kPatNumOrder[8] = {5, 2, 7, 0, 3, 6, 1, 4};
// The PIN's characters 0..3 go to these positions of the 8-character form.
constexpr int kPinPositions[4] = {6, 1, 4, 3};

// The value compared for length and scrambled: trimmed, in half-width form.
std::u32string CharactersOf(const std::string& value) { return DecodeUtf8(ToHalfWidth(Trim(value))); }

// One line of the file, decoded to UTF-8 with its line end removed.
struct StoredLine {
  std::string line;
  std::string value;  // text after the first "=", the whole line when there is none
};

// Tests whether the line starts with one of the web keys. FindIniValue also passes a key itself to
// tell web keys apart.
bool IsWebLine(const std::string& line) {
  for (const char* key : kWebKeys)
    if (line.rfind(key, 0) == 0) return true;
  return false;
}

// The web links are addresses, whose queries may hold "name=value" pairs: a line of the [Web]
// section is never taken for another key ('JraUrl=https://x/?Kido=1' does not set Kido).
std::string FindIniValue(const std::vector<StoredLine>& lines, const std::string& key) {
  const bool webKey = IsWebLine(key);
  std::string result;
  // Starting at 1 skips the first line, which holds the program title, so it never sets a key. A
  // key matches anywhere in a line, and later lines overwrite earlier ones.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].line.find(key) != std::string::npos && (webKey || !IsWebLine(lines[i].line))) result = lines[i].value;
  return result;
}

// Tells an absent key from a present one whose value is blank or zero. It uses the same substring
// match and also skips the first line.
bool HasIniKey(const std::vector<StoredLine>& lines, const std::string& key) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].line.find(key) != std::string::npos) return true;
  return false;
}

std::string WithFolderSeparator(std::string folder) {
  // An empty folder stays empty. "odds" becomes "odds/", while "odds/" and "odds\\" are kept as
  // they are.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder.push_back('/');
  return folder;
}

std::string SectionLine(int patType) {
  switch (patType) {
    case 0:
      return "[JRA PAT for Windows v50]";
    case 1:
      return "[JRA PAT for Win 98/95]";
    case 2:
      return "[JRA PAT for Win 95]";
    // Any other PatType gives no section header. "PatType=" is still written, so the value
    // survives a round trip.
    default:
      return {};
  }
}

// Gives "path: message" from the errno text.
std::string ErrorText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder) {
  return programFolder / "Tarnwick.ini";
}

std::string ScramblePatNum(const std::string& patNum) {
  std::u32string clear = CharactersOf(patNum);
  if (clear.size() != 8) return {};
  std::u32string scrambled(8, U' ');
  for (int i = 0; i < 8; ++i) scrambled[i] = clear[kPatNumOrder[i]];
  return EncodeUtf8(scrambled);
}

std::string UnscramblePatNum(const std::string& stored) {
  std::u32string scrambled = CharactersOf(stored);
  if (scrambled.size() != 8) return stored;
  std::u32string clear(8, U' ');
  for (int i = 0; i < 8; ++i) clear[kPatNumOrder[i]] = scrambled[i];
  return EncodeUtf8(clear);
}

std::string ScramblePassWord(const std::string& pin, const RandomDigitSource& random) {
  std::u32string clear = CharactersOf(pin);
  if (clear.size() != 4) return {};
  // Filler: two random two-digit groups, every digit 1 to 9.
  std::u32string filler;
  for (int i = 0; i < 4; ++i) {
    // A source value outside 1..9 is folded into it. For example, 0 gives 1, 10 gives 2 and -3
    // gives 7.
    int digit = random();
    if (digit < 1 || digit > 9) digit = 1 + ((digit % 9) + 9) % 9;
    filler.push_back(static_cast<char32_t>(U'0' + digit));
  }
  std::u32string stored(8, U'\0');
  for (int i = 0; i < 4; ++i) stored[kPinPositions[i]] = clear[i];
  std::size_t next = 0;
  // Fills the four places left at NUL, left to right, with the filler digits.
  for (auto& c : stored)
    if (c == U'\0') c = filler[next++];
  return EncodeUtf8(stored);
}

std::string UnscramblePassWord(const std::string& stored) {
  std::u32string form = CharactersOf(stored);
  // A stored value that is not 8 characters is returned as it was, so an unscrambled entry still
  // loads.
  if (form.size() != 8) return stored;
  std::u32string clear(4, U' ');
  for (int i = 0; i < 4; ++i) clear[i] = form[kPinPositions[i]];
  return EncodeUtf8(clear);
}

RandomDigitSource DefaultRandomDigits() {
  // The engine is seeded once and shared, so every copy of the returned function draws from one
  // sequence.
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_int_distribution<int>(1, 9)(*engine); };
}

namespace {

// The bytes of the settings file, or why they could not be read. Only the start of a huge file is
// read: nothing beyond the first lines is ever used.
SettingsReadResult ReadSettingsBytes(const std::filesystem::path& file, std::string& bytes) {
  constexpr std::size_t kMaxBytes = 1 << 20;
  struct stat info {};
  // lstat comes first so that a missing file is reported as Missing, not as Unreadable.
  if (::lstat(file.c_str(), &info) != 0) {
    // Nothing there (or a part of the path is not a folder): the normal first start.
    if (errno == ENOENT || errno == ENOTDIR) return {SettingsReadStatus::Missing, {}};
    return {SettingsReadStatus::Unreadable, ErrorText(file.string(), errno)};
  }
  if (S_ISDIR(info.st_mode)) return {SettingsReadStatus::Unreadable, ErrorText(file.string(), EISDIR)};
  // O_NONBLOCK keeps a FIFO at this path from blocking the open. The fstat check below then
  // refuses any file that is not regular: a folder gets EISDIR and anything else EINVAL.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {SettingsReadStatus::Unreadable, ErrorText(file.string(), errno)};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return {SettingsReadStatus::Unreadable, ErrorText(file.string(), error)};
  }
  char buffer[8192];
  // The size is checked before each 8192-byte read, so reading stops at the first chunk that
  // brings the total to 1 MiB or more.
  while (bytes.size() < kMaxBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return {SettingsReadStatus::Unreadable, ErrorText(file.string(), error)};
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return {SettingsReadStatus::Read, {}};
}

}  // namespace

std::string SettingsUnreadableMessage(const std::string& error) {
  // The message shows the error and tells the user that the program starts with empty settings and
  // leaves the file unchanged.
  return "設定ファイルを読み込めませんでした。\n" + error + "\n\n空の設定で起動します。設定ファイルは書き換えません。";
}

bool BreaksSettingsLine(std::string_view value) {
  // The length 3 keeps the NUL in the set; the literal alone would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string FolderNotStorableMessage(const std::string& folder) {
  if (BreaksSettingsLine(folder))
    return "このフォルダ名には改行などの制御文字が含まれているため、設定ファイルに保存できません。\n"
           "別のフォルダを選んでください。";
  // Line breakers are refused first. An empty result means the folder can be stored.
  if (FitsCp932(folder)) return {};
  return folder +
         "\nこのフォルダ名には設定ファイルに保存できない文字が含まれています。\n"
         "日本語（シフトJIS）で書けるフォルダ名のフォルダを選んでください。";
}

SettingsReadResult ReadSettings(const std::filesystem::path& file, Settings& settings) {
  std::string bytes;
  SettingsReadResult result = ReadSettingsBytes(file, bytes);
  // Missing and Unreadable return here, before any field of settings is touched.
  if (!result) return result;

  std::vector<StoredLine> lines;
  std::size_t start = 0;
  // The loop ends when start passes the end of the bytes, so a final line end adds no empty line.
  // For example, "a\r\nb\r\n" gives the lines "a" and "b".
  while (lines.size() < kMaxLines && start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view raw(bytes.data() + start, end - start);
    start = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    StoredLine stored;
    stored.line = FromCp932(raw);
    std::size_t eq = stored.line.find('=');
    // A line without '=' keeps itself as its value. No key can match it, because every key
    // contains '='.
    stored.value = eq == std::string::npos ? stored.line : stored.line.substr(eq + 1);
    lines.push_back(std::move(stored));
  }

  auto number = [&](const char* key) { return Int16Value(FindIniValue(lines, key)); };
  for (int i = 0; i < 5; ++i) settings.Folders[i] = WithFolderSeparator(FindIniValue(lines, kFolderKeys[i]));
  for (int i = 0; i < 5; ++i) settings.Private[i] = FindIniValue(lines, kPrivateKeys[i]);
  for (int i = 0; i < 3; ++i) settings.Waits[i] = number(kWaitKeys[i]);
  settings.PatType = number("PatType=");
  settings.Kido = number("Kido=");
  settings.PatEnd = number("PatEnd=");
  settings.KsInfo = number("KsInfo=");
  settings.WakOdds = number("WakOdds=");
  settings.UmaOdds = number("UmaOdds=");
  settings.DenColor = number("DenColor=");
  // Files written before the key existed keep the race card following the odds.
  settings.LiveOdds = HasIniKey(lines, "LiveOdds=") ? number("LiveOdds=") : std::int16_t{1};
  // Files written before the history existed capture it, with the alert rules' first limits.
  auto numberOr = [&](const char* key, std::int16_t fallback) {
    return HasIniKey(lines, key) ? number(key) : fallback;
  };
  settings.HistoryCapture = numberOr("HistoryCapture=", 1);
  // Negative alert limits are raised to 0, which turns the alert off.
  settings.AlertWinFall = std::max<std::int16_t>(numberOr("AlertWinFall=", 20), 0);
  settings.AlertShareRise = std::max<std::int16_t>(numberOr("AlertShareRise=", 5), 0);
  settings.AlertComboFall = std::max<std::int16_t>(numberOr("AlertComboFall=", 30), 0);
  const double money = NumericValue(FindIniValue(lines, "Money="));
  // A zero or unreadable amount falls back to "100" yen.
  settings.Money = money == 0 ? "100" : DisplayNumber(money);
  const auto cap = [&](const char* key) {
    // Caps are held to 0..999999999. For example, -5 gives 0 and 2000000000 gives 999999999.
    return std::clamp<long long>(IntegerValue(FindIniValue(lines, key)), 0, kMaxCapYen);
  };
  settings.DailyCap = cap("DailyCap=");
  settings.RaceCap = cap("RaceCap=");
  for (const auto& position : kPositionKeys) settings.*(position.field) = number(position.key);
  // Clearing first drops entries the file no longer holds.
  settings.windowExtents.clear();
  for (const char* window : kExtentWindows) {
    const std::string name(window);
    auto twips = [&](const char* what) {
      return static_cast<int>(
          std::clamp<long long>(IntegerValue(FindIniValue(lines, name + what)), -kMaxExtentTwips, kMaxExtentTwips));
    };
    WindowExtent extent;
    // Offsets are clamped to ±1000000 twips, and a negative width or height becomes 0.
    extent.widthTwips = std::max(twips("Width="), 0);
    extent.heightTwips = std::max(twips("Height="), 0);
    // For windows with position keys, "<name>Top=" is the position key already read into its int16
    // field, so it is not read again here.
    if (!HasPositionKeys(name)) {
      extent.topTwips = twips("Top=");
      extent.leftTwips = twips("Left=");
    }
    // An all-zero extent means nothing is kept, so it is left out of the map.
    if (extent != WindowExtent{}) settings.windowExtents[name] = extent;
  }
  for (int i = 0; i < 3; ++i) {
    const std::string link(Trim(FindIniValue(lines, kWebKeys[i])));
    settings.Web[i] = link.empty() ? kDefaultWebLinks[i] : link;
  }
  for (int i = 0; i < 3; ++i) {
    const std::string scheme(Trim(FindIniValue(lines, kSiteSchemeKeys[i])));
    const std::string host(Trim(FindIniValue(lines, kSiteHostKeys[i])));
    settings.SiteSchemes[i] = scheme.empty() ? kDefaultSiteScheme : scheme;
    settings.SiteHosts[i] = host.empty() ? kDefaultSiteHosts[i] : host;
  }

  // [Value]: numbers within their ranges, else the defaults.
  const auto within = [&](const char* key, double low, double high, double fallback) {
    const std::string text(Trim(FindIniValue(lines, key)));
    // Text that is not a number gives the fallback rather than what NumericValue makes of it.
    if (text.empty() || !IsNumberText(text)) return fallback;
    const double value = NumericValue(text);
    return value >= low && value <= high ? value : fallback;
  };
  // Any value other than 1 selects model 0.
  settings.FairModel = number("FairModel=") == 1 ? std::int16_t{1} : std::int16_t{0};
  settings.Gamma = within("Gamma=", 0.05, 3.0, kDefaultGamma);
  settings.Delta = within("Delta=", 0.05, 3.0, kDefaultDelta);
  // The bankroll is checked as a double within 0 to 1e12 and then truncated to whole yen.
  settings.Bankroll = static_cast<std::int64_t>(within("Bankroll=", 0, 1e12, 0));
  settings.KellyFraction = within("KellyFraction=", 0.01, 1.0, kDefaultKellyFraction);

  // Blank values are left blank. Unscrambling happens last, after every private value has been
  // read.
  if (!Trim(settings.PatNum()).empty()) settings.PatNum() = UnscramblePatNum(settings.PatNum());
  if (!Trim(settings.PassWord()).empty()) settings.PassWord() = UnscramblePassWord(settings.PassWord());
  return result;
}

std::vector<std::string> SettingsFileLines(const Settings& s, const std::string& appTitle,
                                           const std::string& versionText, const RandomDigitSource& random) {
  auto num = [](int value) { return std::to_string(value); };
  std::vector<std::string> lines;
  lines.push_back(appTitle);
  lines.push_back("Version=" + versionText);
  lines.push_back("");
  // The section header comes only from SectionLine.
  if (std::string section = SectionLine(s.PatType); !section.empty()) lines.push_back(section);
  lines.push_back("PatType=" + num(s.PatType));
  lines.push_back("");
  lines.push_back("[Dir Directory]");
  for (int i = 0; i < 5; ++i)
    lines.push_back(std::string(kFolderKeys[i]) + (Trim(s.Folders[i]).empty() ? std::string() : s.Folders[i]));
  lines.push_back("");
  lines.push_back("[Private]");
  lines.push_back("INET-ID=" + s.InetId());
  // Scrambling returns empty for a value not 8 or 4 characters long, so such a number or PIN is
  // written as an empty value.
  lines.push_back("PatNum=" + ScramblePatNum(s.PatNum()));
  lines.push_back("PassWord=" + ScramblePassWord(s.PassWord(), random));
  lines.push_back("P-ARS=" + s.PArs());
  lines.push_back("A-PAT=" + s.APat());
  lines.push_back("");
  lines.push_back("[Option]");
  lines.push_back("WakOdds=" + num(s.WakOdds));
  lines.push_back("UmaOdds=" + num(s.UmaOdds));
  lines.push_back("DenColor=" + num(s.DenColor));
  lines.push_back("LiveOdds=" + num(s.LiveOdds));
  lines.push_back("");
  for (int i = 0; i < 3; ++i) lines.push_back(std::string(kWaitKeys[i]) + num(s.Waits[i]));
  lines.push_back("Kido=" + num(s.Kido));
  lines.push_back("PatEnd=" + num(s.PatEnd));
  lines.push_back("KsInfo=" + num(s.KsInfo));
  lines.push_back("Money=" + s.Money);
  lines.push_back("");
  lines.push_back("[Preview Window]");
  for (const auto& position : kPositionKeys) lines.push_back(std::string(position.key) + num(s.*(position.field)));
  lines.push_back("");
  lines.push_back("[History]");
  lines.push_back("HistoryCapture=" + num(s.HistoryCapture));
  lines.push_back("AlertWinFall=" + num(s.AlertWinFall));
  lines.push_back("AlertShareRise=" + num(s.AlertShareRise));
  lines.push_back("AlertComboFall=" + num(s.AlertComboFall));
  lines.push_back("");
  lines.push_back("[Site]");
  // A value that would break its line or read as another key ("=") is written as the default.
  const auto siteValue = [](const std::string& value, const char* fallback) {
    // Control characters and '=' make the value fall back to the default, as does a blank value.
    const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '=';
    });
    return plain && !Trim(value).empty() ? value : std::string(fallback);
  };
  for (int i = 0; i < 3; ++i) {
    lines.push_back(std::string(kSiteSchemeKeys[i]) + siteValue(s.SiteSchemes[i], kDefaultSiteScheme));
    lines.push_back(std::string(kSiteHostKeys[i]) + siteValue(s.SiteHosts[i], kDefaultSiteHosts[i]));
  }
  // With both caps at 0, the [Cap] section is left out, and reading then gives 0 for both.
  if (s.DailyCap > 0 || s.RaceCap > 0) {
    lines.push_back("");
    lines.push_back("[Cap]");
    lines.push_back("DailyCap=" + std::to_string(s.DailyCap));
    lines.push_back("RaceCap=" + std::to_string(s.RaceCap));
  }
  lines.push_back("");
  lines.push_back("[Web]");
  for (int i = 0; i < 3; ++i) {
    // One line each: a link that would break its line is written as the default.
    const bool oneLine = std::none_of(s.Web[i].begin(), s.Web[i].end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    lines.push_back(std::string(kWebKeys[i]) + (oneLine && !Trim(s.Web[i]).empty() ? s.Web[i] : kDefaultWebLinks[i]));
  }
  // A default-constructed Settings supplies the reference values. [Value] is written whole when
  // any one field differs.
  const Settings defaults;
  if (s.FairModel != defaults.FairModel || s.Gamma != defaults.Gamma || s.Delta != defaults.Delta ||
      s.Bankroll != defaults.Bankroll || s.KellyFraction != defaults.KellyFraction) {
    const auto decimal = [](double value) {
      std::ostringstream text;
      // The classic locale keeps '.' as the decimal separator under any global locale. Six
      // significant digits turn 0.123456789 into "0.123457" but leave 0.81 as "0.81".
      text.imbue(std::locale::classic());
      text.precision(6);
      text << value;
      return text.str();
    };
    lines.push_back("");
    lines.push_back("[Value]");
    lines.push_back("FairModel=" + num(s.FairModel));
    lines.push_back("Gamma=" + decimal(s.Gamma));
    lines.push_back("Delta=" + decimal(s.Delta));
    lines.push_back("Bankroll=" + std::to_string(s.Bankroll));
    lines.push_back("KellyFraction=" + decimal(s.KellyFraction));
  }
  // Only the windows with something kept; a file without any has no such section.
  std::vector<std::string> extents;
  // Iterating over kExtentWindows fixes the file order. A map entry under any other name is never
  // written.
  for (const char* window : kExtentWindows) {
    const auto found = s.windowExtents.find(window);
    if (found == s.windowExtents.end() || found->second == WindowExtent{}) continue;
    const WindowExtent& e = found->second;
    extents.push_back(std::string(window) + "Width=" + num(e.widthTwips));
    extents.push_back(std::string(window) + "Height=" + num(e.heightTwips));
    if (HasPositionKeys(window)) continue;
    extents.push_back(std::string(window) + "Top=" + num(e.topTwips));
    extents.push_back(std::string(window) + "Left=" + num(e.leftTwips));
  }
  if (!extents.empty()) {
    lines.push_back("");
    lines.push_back("[Window Size]");
    lines.insert(lines.end(), extents.begin(), extents.end());
  }
  return lines;
}

SettingsWriteResult WriteSettings(const std::filesystem::path& file, const Settings& settings,
                                  const std::string& appTitle, const std::string& versionText,
                                  const RandomDigitSource& random) {
  std::string bytes;
  for (const auto& line : SettingsFileLines(settings, appTitle, versionText, random)) {
    // A value that breaks its line would add lines of its own: nothing is written then.
    if (BreaksSettingsLine(line))
      return {false, file.string() + ": 改行などの制御文字を含む設定があるため、書き込みませんでした"};
    bytes += ToCp932(line);
    bytes += "\r\n";
  }

  // A bare file name uses ".", so the temporary file sits in the target's folder and the rename
  // stays within one file system.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::filesystem::path temporary;
  int error = WriteTemporaryFile(folder, file.filename().string() + ".", bytes, S_IRUSR | S_IWUSR, temporary);
  // The rename runs only after the temporary file was written and flushed. Either failure leaves
  // the old file as it was.
  if (error == 0) error = ReplaceWithTemporary(temporary, file);
  if (error != 0) return {false, ErrorText(file.string(), error)};
  return {};
}

}  // namespace tw
