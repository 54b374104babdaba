#pragma once
// The user's settings and the settings file "Tarnwick.ini" in the program folder:
// key=value lines under section headers, code page 932, CR LF.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Positions in the indexed groups of Settings (the settings dialog addresses them by position).
enum FolderIndex : int { kPatDir = 0, kOddsDir = 1, kSaveDir = 2, kPatBet = 3, kVorn = 4 };
enum PrivateIndex : int { kInetId = 0, kPatNum = 1, kPassWord = 2, kPArs = 3, kAPat = 4 };
enum WaitIndex : int { kWaitStart = 0, kWaitSend = 1, kWaitIE = 2 };
enum WebIndex : int { kWebJra = 0, kWebHomePage = 1, kWebMail = 2 };
// The web voting sites reached through the driven browser.
enum SiteIndex : int { kSiteIpat = 0, kSiteIpatInfo = 1, kSiteAPat = 2 };

// What the settings keep of a window besides a position key below: the size the user left it at
// (twips; 0: none kept, the window opens at the size that shows its contents) and, for a window
// without a position key, its place (0, 0: none kept, it opens beside the main window).
struct WindowExtent {
  int widthTwips = 0;
  int heightTwips = 0;
  int topTwips = 0;
  int leftTwips = 0;
  bool operator==(const WindowExtent&) const = default;
};

// The web links of the help menu, used when the settings file names none.
inline constexpr const char* kDefaultWebLinks[3] = {
    "https://www.jra.go.jp/index.html",     // the JRA public web site
    "https://tarnwick.example.org/",        // the product's home page
    "mailto:support@tarnwick.example.org",  // a new mail to the product's support address
};

// The sites' hosts used when the settings file names none; every site defaults to https.
inline constexpr const char* kDefaultSiteHosts[3] = {
    "www.ipat.jra.go.jp",   // the iPAT voting site (top page "/")
    "www.ipat.jra.go.jp",   // the iPAT information site (login page "/login.html")
    "www.a-pat.jra.go.jp",  // the A-PAT member site (login page "/member/Login.jsp")
};
inline constexpr const char* kDefaultSiteScheme = "https";

// The defaults of the [Value] section: the published exponents of the discounted Harville model
// (Benter 1994) and a quarter of the Kelly stake.
inline constexpr double kDefaultGamma = 0.81;
inline constexpr double kDefaultDelta = 0.65;
inline constexpr double kDefaultKellyFraction = 0.25;

struct Settings {
  // PatDir, OddsDir, SaveDir, PatBet, Vorn. A folder that is not empty ends in a separator.
  std::array<std::string, 5> Folders;
  // INET-ID, PatNum (8 characters), PassWord (4 characters), P-ARS, A-PAT; in clear here.
  std::array<std::string, 5> Private;
  // WaitStart (0-9), WaitSend (0-9), WaitIE (0-18).
  std::array<std::int16_t, 3> Waits{};
  std::int16_t PatType = 0;  // 0 v50, 1 98/95, 2 95
  std::int16_t Kido = 0;     // 1: start the PAT software with the program
  std::int16_t PatEnd = 0;   // 1: close the PAT software when the program ends
  std::int16_t KsInfo = 0;   // meeting list from 0 the voting reports, 1 the odds files
  std::int16_t WakOdds = 0;
  std::int16_t UmaOdds = 0;
  std::int16_t DenColor = 0;
  // 1: a live race's race card follows the odds files as the PAT software rewrites them; 0: the
  // race card keeps what was loaded. On unless the file says otherwise.
  std::int16_t LiveOdds = 1;
  // The odds history ([History] section): 1 keeps a snapshot of every race whose odds files
  // change while live odds are on (on unless the file says otherwise); the alert rules, each 0
  // for off: a horse's win odds fall by at least AlertWinFall %, its win share rises by at least
  // AlertShareRise points, a quinella or wide combination falls by at least AlertComboFall %.
  std::int16_t HistoryCapture = 1;
  std::int16_t AlertWinFall = 20;
  std::int16_t AlertShareRise = 5;
  std::int16_t AlertComboFall = 30;
  std::string Money;  // the amount box, in yen
  // Spending caps in yen (0: none): the bets of one race date, and of one race, handed over in all.
  // Stored in the [Cap] section, written only when one is set.
  std::int64_t DailyCap = 0;
  std::int64_t RaceCap = 0;
  // The help menu's web links: the JRA site, the home page, the support mail ("mailto:" link).
  // Stored in the [Web] section; a missing or blank value gives the default.
  std::array<std::string, 3> Web{kDefaultWebLinks[0], kDefaultWebLinks[1], kDefaultWebLinks[2]};
  // The web voting sites (iPAT, iPAT information, A-PAT): scheme ("https", or "http" for a host on
  // this machine only) and host with an optional ":port". Stored in the [Site] section; a missing
  // or blank value gives the default.
  std::array<std::string, 3> SiteSchemes{kDefaultSiteScheme, kDefaultSiteScheme, kDefaultSiteScheme};
  std::array<std::string, 3> SiteHosts{kDefaultSiteHosts[0], kDefaultSiteHosts[1], kDefaultSiteHosts[2]};
  // The fair odds of the value tint: 0 the Harville model, 1 the discounted Harville model with
  // the exponents Gamma (second place) and Delta (third place). The bankroll (yen; 0: none) and the
  // Kelly fraction of the stakes that the value tint's tool tips suggest and the bet list can set.
  // Stored in the [Value] section, which is written only when one of them differs from its
  // default; a missing or unusable value gives the default.
  std::int16_t FairModel = 0;
  double Gamma = kDefaultGamma;
  double Delta = kDefaultDelta;
  std::int64_t Bankroll = 0;
  double KellyFraction = kDefaultKellyFraction;
  // Window positions in twips, top then left.
  std::int16_t frmMainTop = 0, frmMainLeft = 0;
  std::int16_t frmBetTop = 0, frmBetLeft = 0;
  std::int16_t frmDenTop = 0, frmDenLeft = 0;
  std::int16_t frmWakTop = 0, frmWakLeft = 0;
  std::int16_t frmUmaTop = 0, frmUmaLeft = 0;
  std::int16_t frmWideTop = 0, frmWideLeft = 0;
  std::int16_t frmTanTop = 0, frmTanLeft = 0;
  std::int16_t frmFuk3Top = 0, frmFuk3Left = 0;
  std::int16_t frmUf3Top = 0, frmUf3Left = 0;
  std::int16_t frmNinkiTop = 0, frmNinkiLeft = 0;
  std::int16_t frmSeiTop = 0, frmSeiLeft = 0;
  std::int16_t frmKisiTop = 0, frmKisiLeft = 0;
  std::int16_t frmZenTop = 0, frmZenLeft = 0;
  // Sizes (and the places of the windows without a position key above), by window name, names
  // of kExtentWindows only. Kept in the [Window Size] section, which older files lack.
  std::map<std::string, WindowExtent> windowExtents;

  std::string& PatDir() { return Folders[kPatDir]; }
  std::string& OddsDir() { return Folders[kOddsDir]; }
  std::string& SaveDir() { return Folders[kSaveDir]; }
  std::string& PatBet() { return Folders[kPatBet]; }
  std::string& Vorn() { return Folders[kVorn]; }
  const std::string& PatDir() const { return Folders[kPatDir]; }
  const std::string& OddsDir() const { return Folders[kOddsDir]; }
  const std::string& SaveDir() const { return Folders[kSaveDir]; }
  const std::string& PatBet() const { return Folders[kPatBet]; }
  const std::string& Vorn() const { return Folders[kVorn]; }
  std::string& InetId() { return Private[kInetId]; }
  std::string& PatNum() { return Private[kPatNum]; }
  std::string& PassWord() { return Private[kPassWord]; }
  std::string& PArs() { return Private[kPArs]; }
  std::string& APat() { return Private[kAPat]; }
  const std::string& InetId() const { return Private[kInetId]; }
  const std::string& PatNum() const { return Private[kPatNum]; }
  const std::string& PassWord() const { return Private[kPassWord]; }
  const std::string& PArs() const { return Private[kPArs]; }
  const std::string& APat() const { return Private[kAPat]; }
  std::int16_t& WaitStart() { return Waits[kWaitStart]; }
  std::int16_t& WaitSend() { return Waits[kWaitSend]; }
  std::int16_t& WaitIE() { return Waits[kWaitIE]; }
  std::int16_t WaitStart() const { return Waits[kWaitStart]; }
  std::int16_t WaitSend() const { return Waits[kWaitSend]; }
  std::int16_t WaitIE() const { return Waits[kWaitIE]; }

  bool operator==(const Settings&) const = default;
};

// The 26 position keys in file order, each with its field.
struct PositionKey {
  const char* key;  // "frmMainTop=", ...
  std::int16_t Settings::*field;
};
extern const std::array<PositionKey, 26> kPositionKeys;

// The windows whose extent the settings keep, in file order: "frmMain", "frmDen", ... The entry
// is stored as "<name>Width=", "<name>Height=" and, for a window without a position key,
// "<name>Top=", "<name>Left=".
extern const std::array<const char*, 14> kExtentWindows;
// True when the window has position keys of its own in kPositionKeys ("frmDen": frmDenTop=).
bool HasPositionKeys(const std::string& window);

// The keys of the site settings, by SiteIndex: "IpatScheme=", "IpatInfoScheme=", "APatScheme=" and
// "IpatHost=", "IpatInfoHost=", "APatHost=".
extern const std::array<const char*, 3> kSiteSchemeKeys;
extern const std::array<const char*, 3> kSiteHostKeys;

// "Tarnwick.ini" in the program folder.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

enum class SettingsReadStatus {
  Read,        // the file was read into the settings
  Missing,     // there is no file: the first start, settings left as they were
  Unreadable,  // something is there but could not be read (a folder, no permission, an I/O error)
};

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::Missing;
  std::string error;  // why an unreadable file could not be read
  explicit operator bool() const { return status == SettingsReadStatus::Read; }
};

// Fills settings from the file. A missing or unreadable file leaves settings as they were; the
// two are told apart, because a file that exists but could not be read must never be written
// over with blank settings. Only the first 200 lines are read; the first line is never searched;
// the last line containing a key wins.
SettingsReadResult ReadSettings(const std::filesystem::path& file, Settings& settings);

// The message shown when the settings file exists but could not be read.
std::string SettingsUnreadableMessage(const std::string& error);

// Whether a value would break its line of the settings file (CR, LF or NUL): such a value could
// forge lines of other keys, so it is never written.
bool BreaksSettingsLine(std::string_view value);

// Folders are stored in code page 932, one line each; a folder whose name it cannot hold would be
// stored as "?" and point nowhere, and one that breaks its line would forge other settings.
// Returns the message that refuses such a folder, or an empty text when the folder can be stored.
std::string FolderNotStorableMessage(const std::string& folder);

// Returns a random digit 1 to 9; used for the filler of the scrambled PIN.
using RandomDigitSource = std::function<int()>;
RandomDigitSource DefaultRandomDigits();

// The lines WriteSettings writes (UTF-8, without line ends), in order.
std::vector<std::string> SettingsFileLines(const Settings& settings, const std::string& appTitle,
                                           const std::string& versionText, const RandomDigitSource& random);

struct SettingsWriteResult {
  bool ok = true;
  std::string error;  // why the file could not be written
};

// Replaces the file with SettingsFileLines in code page 932, CR LF. The new file is written
// beside the old one, flushed to disk and then renamed over it (mode 0600), so a failure leaves
// the previous file whole; the failure is returned.
SettingsWriteResult WriteSettings(const std::filesystem::path& file, const Settings& settings,
                                  const std::string& appTitle, const std::string& versionText,
                                  const RandomDigitSource& random = DefaultRandomDigits());

// The scrambled forms of the subscriber number (8 characters) and PIN (4 characters, written as
// 8 with random digits). Empty when the trimmed half-width value has another length.
std::string ScramblePatNum(const std::string& patNum);
std::string UnscramblePatNum(const std::string& stored);
std::string ScramblePassWord(const std::string& pin, const RandomDigitSource& random);
std::string UnscramblePassWord(const std::string& stored);

}  // namespace tw
