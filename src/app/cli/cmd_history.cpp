// tarnwick-cli history: the odds history from the command line.
//   history capture --pat-dir DIR [--until HH:MM] [--interval SECONDS]   stores snapshots as the odds change
//   history show --date YYYYMMDD --race KEY [--pool P]... --json|--csv     decoded odds of every snapshot
//   history replay --date YYYYMMDD --to DIR [--race KEY] [--delay-ms N]    writes the day back, in time order
//   history list [--date YYYYMMDD]                                         days, or a day's races
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "analysis/history/odds_capture.h"
#include "analysis/history/odds_history.h"
#include "analysis/history/snapshot_race.h"
#include "analysis/ranking/race_odds_source.h"
#include "app/cli/command.h"
#include "app/cli/options.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/odds_fields.h"
#include "platform/sqlite/sqlite_database.h"
#include "program/app_state.h"

namespace tw::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The default order of pools for show, and the only values --pool accepts.
const std::vector<std::string> kPools = {"win", "place", "bracket", "quinella", "wide", "exacta", "trio"};

// A single struct serves all four subcommands, and each reads only its own fields. --db is
// declared on the parent and on every subcommand, and each declaration writes the same db field.
struct Options {
  std::string db;
  std::string patDir;
  int patType = 0;
  std::string until;
  double interval = 10;
  std::string date;
  std::string race;
  std::vector<std::string> pools;
  bool json = false;
  bool csv = false;
  std::string to;
  int delayMs = 0;
};

// An empty --db means the OddsHistory file of the program folder.
fs::path DatabaseOf(const Options& o) { return o.db.empty() ? OddsHistory::FileIn(ProgramFolder()) : fs::path(o.db); }

// The history, or one clear line naming the file when it cannot be used.
std::unique_ptr<OddsHistory> Open(const fs::path& file, OddsHistory::Access access) {
  // Read-only commands report a missing file by name here, before any attempt to open the
  // database.
  if (access == OddsHistory::Access::ReadOnly && !fs::exists(file))
    throw std::runtime_error("no odds history at " + file.string());
  try {
    return std::make_unique<OddsHistory>(file, access);
  } catch (const DatabaseError& error) {
    throw std::runtime_error(error.UserMessage(file));
  }
}

// Runs work, turning a database fault into its one line.
template <typename Work>
auto Guarded(const fs::path& file, Work work) {
  // The return type is deduced from work(), so callers get the lambda's value unchanged. Only
  // DatabaseError is translated; other exceptions pass through.
  try {
    return work();
  } catch (const DatabaseError& error) {
    throw std::runtime_error(error.UserMessage(file));
  }
}

// ---- capture ----

volatile std::sig_atomic_t stopRequested = 0;
// The handler only sets a sig_atomic_t flag. The capture loop and the replay loop poll that flag.
extern "C" void RequestStop(int) { stopRequested = 1; }

// HH:MM as the next moment the clock shows it (today, or tomorrow when it has passed).
std::chrono::system_clock::time_point NextClockTime(const std::string& hhmm) {
  // ClockTime has already checked the shape, so characters 0-1 and 3-4 are digits.
  const int hour = std::stoi(hhmm.substr(0, 2));
  const int minute = std::stoi(hhmm.substr(3, 2));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  // -1 lets mktime work out daylight saving for the chosen time, instead of reusing today's flag.
  local.tm_isdst = -1;
  std::time_t at = std::mktime(&local);
  // A time equal to now counts as passed. With now at 14:00 and --until 09:30, today's 09:30 is
  // past, so tm_mday goes up by one and mktime normalises the day; a 31 becomes the next month's
  // 1.
  if (at <= now) {
    local.tm_mday += 1;
    local.tm_isdst = -1;
    at = std::mktime(&local);
  }
  return std::chrono::system_clock::from_time_t(at);
}

// Returning an empty string accepts the value, and any other string is the error message. "24:00"
// fails on the hour limit, and "9:30" fails on its length of 4.
CLI::Validator ClockTime() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const bool shape = text.size() == 5 && text[2] == ':' && std::isdigit(static_cast<unsigned char>(text[0])) &&
                           std::isdigit(static_cast<unsigned char>(text[1])) &&
                           std::isdigit(static_cast<unsigned char>(text[3])) &&
                           std::isdigit(static_cast<unsigned char>(text[4]));
        if (!shape || std::stoi(text.substr(0, 2)) > 23 || std::stoi(text.substr(3, 2)) > 59)
          return "'" + text + "' is not a time HH:MM";
        return "";
      },
      "");
}

// Polls the odds folder until a signal arrives or the --until time is reached. Each pass stores
// the snapshots CaptureOnce finds and prints one JSON line for each, then prints warnings for
// refused races. A final summary line is printed however the loop ends.
int Capture(const Options& o, std::ostream& out, std::ostream& err) {
  const fs::path file = DatabaseOf(o);
  if (!fs::is_directory(o.patDir)) throw std::runtime_error("no such folder " + o.patDir);
  auto history = Open(file, OddsHistory::Access::ReadWrite);
  std::string oddsDir = o.patDir;
  // An empty patDir has already failed is_directory, so back() always has a character to read.
  if (oddsDir.back() != '/') oddsDir += '/';
  OddsCapture capture(*history, RaceFolders{oddsDir, "", o.patType});

  // The flag is cleared before the handlers go in, so a stop left over from an earlier run in the
  // same process does not end this one.
  stopRequested = 0;
  // The value-initialised action has sa_flags 0. The handler is set to RequestStop and the mask is
  // emptied just below.
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  struct sigaction oldInt {
  }, oldTerm{};
  ::sigaction(SIGINT, &action, &oldInt);
  ::sigaction(SIGTERM, &action, &oldTerm);
  // The destructor puts back the previous SIGINT and SIGTERM handlers on every exit, including a
  // DatabaseError thrown out of Guarded.
  struct Restore {
    struct sigaction i, t;
    ~Restore() {
      ::sigaction(SIGINT, &i, nullptr);
      ::sigaction(SIGTERM, &t, nullptr);
    }
  } restore{oldInt, oldTerm};

  using Clock = std::chrono::system_clock;
  const bool bounded = !o.until.empty();
  // With no --until, the deadline is the largest time_point, so the check before each wait never
  // ends the loop.
  const Clock::time_point deadline = bounded ? NextClockTime(o.until) : Clock::time_point::max();
  // Fractional seconds become clock ticks: an --interval of 0.5 gives 500 ms.
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.interval));
  int stored = 0, passes = 0;
  while (!stopRequested) {
    ++passes;
    // std::endl flushes each line, so a reader of the pipe sees every snapshot as soon as it is
    // stored.
    for (const SnapshotHead& head : Guarded(file, [&] { return capture.CaptureOnce(); })) {
      ++stored;
      out << Json{{"id", head.id}, {"date", head.day}, {"raceKey", head.raceKey}, {"oddsTime", head.oddsTime}}.dump()
          << std::endl;
    }
    // Refused() is read after each pass, so its warnings follow that pass's stored snapshots.
    for (const RefusedRace& refused : capture.Refused())
      err << ErrorLine("history capture", "warning: " + refused.raceKey + " not stored (" +
                                              CaptureRefusalName(refused.refusal) + "): " + refused.detail)
          << "\n";
    const Clock::time_point next = Clock::now() + interval;
    // The deadline is checked before waiting. With the deadline at 09:30:00, a 10 s interval and a
    // pass ending at 09:29:55, the next pass would start at 09:30:05, so the loop ends without it.
    if (next >= deadline) break;
    // A bounded wait in short steps, so a signal ends it at once.
    while (!stopRequested && Clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The totals count passes, including the last one, and every snapshot stored.
  out << Json{{"database", file.string()}, {"passes", passes}, {"stored", stored}}.dump() << std::endl;
  return kExitOk;
}

// ---- show ----

// The odds text of a field: a number when it holds odds, null when blank, else the text itself
// ("ﾄﾘｹｼ" for a scratched runner).
Json OddsValue(const std::string& field) {
  std::string text = field;
  // Surrounding spaces are trimmed. For an all-space field, find_first_not_of returns npos and the
  // first erase empties the text. The second then erases from npos+1, which is 0, and changes
  // nothing.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) return nullptr;
  // Only text that HoldsOdds accepts is parsed as a number. Any other non-blank text stays a JSON
  // string.
  if (HoldsOdds(text)) return std::stod(text);
  return text;
}

// Joins the numbers with hyphens: {3, 7} gives "3-7".
std::string Label(std::initializer_list<int> horses) {
  std::string label;
  for (int h : horses) label += (label.empty() ? "" : "-") + std::to_string(h);
  return label;
}

struct Entry {
  std::string combination;
  Json odds;
  Json high;  // place and wide: the top of the range
};

// Each pool is read only when its odds file is loaded, and an unknown pool name yields no entries.
// The runner count is clamped to 0..18. Bracket always spans frames 1..8 and includes equal pairs,
// so it always has 36 entries.
std::vector<Entry> PoolEntries(const RaceState& race, const std::string& pool) {
  const RaceOddsSource source(race);
  const int n = std::clamp(race.RunnerCount, 0, 18);
  std::vector<Entry> entries;
  if (pool == "win" && source.WakLoaded())
    for (int h = 1; h <= n; ++h) entries.push_back({Label({h}), OddsValue(source.WinOdds(h)), nullptr});
  if (pool == "place" && source.WakLoaded())
    for (int h = 1; h <= n; ++h)
      entries.push_back({Label({h}), OddsValue(race.CurWak->FukL(h)), OddsValue(race.CurWak->FukH(h))});
  if (pool == "bracket" && source.WakLoaded())
    for (int a = 1; a <= 8; ++a)
      for (int b = a; b <= 8; ++b)
        entries.push_back({Label({a, b}), OddsValue(source.BracketOdds(BracketPairIndex(a, b))), nullptr});
  if ((pool == "quinella" || pool == "wide") && source.UmaLoaded())
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b) {
        // Quinella and wide share one pair index over unordered pairs a<b of n runners.
        const int k = PairIndex(a, b, n);
        if (pool == "quinella")
          entries.push_back({Label({a, b}), OddsValue(source.QuinellaOdds(k)), nullptr});
        else
          entries.push_back({Label({a, b}), OddsValue(source.WideLow(k)), OddsValue(source.WideHigh(k))});
      }
  // Exacta is ordered and excludes a==b, so 3 runners give 6 entries.
  if (pool == "exacta" && source.TanLoaded())
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b)
        if (a != b) entries.push_back({Label({a, b}), OddsValue(source.ExactaOdds(ExactaIndex(a, b, n))), nullptr});
  // Trio takes a<b<c, so 18 runners give 816 entries.
  if (pool == "trio" && source.Fuk3Loaded())
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b)
        for (int c = b + 1; c <= n; ++c)
          entries.push_back({Label({a, b, c}), OddsValue(source.TrioOdds(a, b, c, n)), nullptr});
  return entries;
}

bool HasRange(const std::string& pool) { return pool == "place" || pool == "wide"; }

// Null becomes an empty field. Numbers get one decimal (12.34 prints "12.3"). Text is quoted only
// when it contains a comma, a quote or a newline, with quotes doubled: a"b becomes "a""b".
std::string CsvField(const Json& value) {
  if (value.is_null()) return "";
  if (value.is_number()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value.get<double>());
    return text;
  }
  std::string text = value.get<std::string>();
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

int Show(const Options& o, std::ostream& out, std::ostream&) {
  // Both flags or neither flag are rejected, because exactly one output format must be chosen.
  if (o.json == o.csv) throw UsageError("give one of --json and --csv");
  const fs::path file = DatabaseOf(o);
  auto history = Open(file, OddsHistory::Access::ReadOnly);
  const std::vector<OddsSnapshot> series = Guarded(file, [&] { return history->Series(o.date, o.race); });
  if (series.empty())
    throw std::runtime_error("no snapshots of race " + o.race + " on " + o.date + " in " + file.string());
  // With no --pool, every pool is shown, in kPools order.
  const std::vector<std::string> pools = o.pools.empty() ? kPools : o.pools;
  const RaceFolders folders{"", "", o.patType};
  if (o.csv) out << "snapshot,date,race,odds_time,captured_at,pool,combination,odds,odds_high\n";
  Json snapshots = Json::array();
  for (const OddsSnapshot& snapshot : series) {
    // A fresh RaceState for each snapshot keeps one snapshot's odds from showing in the next.
    RaceState race;
    LoadSnapshotRace(race, snapshot, folders);
    const SnapshotHead& h = snapshot.head;
    Json byPool = Json::object();
    for (const std::string& pool : pools) {
      const std::vector<Entry> entries = PoolEntries(race, pool);
      if (o.csv) {
        for (const Entry& e : entries)
          out << h.id << ',' << h.day << ',' << h.raceKey << ',' << h.oddsTime << ',' << h.capturedAt << ',' << pool
              << ',' << e.combination << ',' << CsvField(e.odds) << ',' << CsvField(e.high) << '\n';
        // In CSV mode the rows are already written, so building the JSON for this pool is skipped.
        continue;
      }
      Json rows = Json::array();
      for (const Entry& e : entries) {
        Json row = {{"combination", e.combination}};
        // Ranged pools print "low" and "high", and the others print a single "odds" value.
        if (HasRange(pool)) {
          row["low"] = e.odds;
          row["high"] = e.high;
        } else {
          row["odds"] = e.odds;
        }
        rows.push_back(std::move(row));
      }
      byPool[pool] = std::move(rows);
    }
    if (o.json)
      snapshots.push_back({{"id", h.id},
                           {"oddsTime", h.oddsTime},
                           {"capturedAt", h.capturedAt},
                           {"runnerCount", race.RunnerCount},
                           {"pools", std::move(byPool)}});
  }
  // The replace handler turns invalid UTF-8 bytes in the odds text into replacement characters
  // instead of letting dump throw.
  if (o.json)
    out << Json{{"date", o.date}, {"raceKey", o.race}, {"snapshots", std::move(snapshots)}}.dump(
               2, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
  return kExitOk;
}

// ---- replay ----

// A snapshot's file name names one file in the folder.
bool IsPlainName(const std::string& name) {
  // Rejecting an empty name, "." and "..", slashes and NUL bytes means that folder / name always
  // names an entry directly inside the folder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The bytes go to a hidden ".name.part" file in the same folder, which is then renamed over the
// target. A program polling the folder sees either the old file or the whole new one, never a
// partly written one.
void WriteInPlace(const fs::path& folder, const SnapshotFile& file) {
  const fs::path target = folder / file.name;
  const fs::path beside = folder / ("." + file.name + ".part");
  {
    // The inner block closes the part file before the rename.
    std::ofstream part(beside, std::ios::binary | std::ios::trunc);
    part.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    part.flush();
    // flush() comes before the state check, so a buffered write error is caught before the rename.
    if (!part) throw std::runtime_error("cannot write " + beside.string());
  }
  // fs::rename throws filesystem_error on failure and leaves the part file behind.
  fs::rename(beside, target);
}

int Replay(const Options& o, std::ostream& out, std::ostream& err) {
  const fs::path file = DatabaseOf(o);
  auto history = Open(file, OddsHistory::Access::ReadOnly);
  if (!fs::is_directory(o.to)) throw std::runtime_error("no such folder " + o.to);
  std::vector<SnapshotHead> heads = Guarded(file, [&] { return history->DaySnapshots(o.date); });
  // With --race, only that race's snapshots are kept, still in the order DaySnapshots returned.
  if (!o.race.empty()) std::erase_if(heads, [&](const SnapshotHead& h) { return h.raceKey != o.race; });
  if (heads.empty()) throw std::runtime_error("no snapshots on " + o.date + " in " + file.string());
  // The loop checks the shared flag between snapshots.
  stopRequested = 0;
  int written = 0, files = 0;
  for (const SnapshotHead& head : heads) {
    if (stopRequested) break;
    const auto snapshot = Guarded(file, [&] { return history->Snapshot(head.id); });
    // A snapshot that comes back empty is skipped and not counted.
    if (!snapshot) continue;
    for (const SnapshotFile& f : snapshot->files) {
      if (!IsPlainName(f.name)) {
        err << ErrorLine("history replay", "warning: refused file name " + f.name) << "\n";
        continue;
      }
      WriteInPlace(o.to, f);
      ++files;
    }
    // A snapshot counts as written even when every one of its file names was refused.
    ++written;
    // Comparing addresses finds the last element, so no pause follows the final snapshot.
    if (o.delayMs > 0 && &head != &heads.back()) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
  }
  out << Json{{"folder", o.to}, {"snapshots", written}, {"files", files}}.dump(2) << "\n";
  return kExitOk;
}

// ---- list ----

int List(const Options& o, std::ostream& out, std::ostream&) {
  const fs::path file = DatabaseOf(o);
  auto history = Open(file, OddsHistory::Access::ReadOnly);
  Json result = Json::array();
  // The lambda returns 0 only so that Guarded has a value to return; the result is built in place.
  Guarded(file, [&] {
    if (o.date.empty()) {
      for (const std::string& day : history->Days())
        result.push_back({{"date", day}, {"races", history->Races(day).size()}});
      return 0;
    }
    // "first" and "last" are the odds times of the front and back snapshots, in the order
    // Snapshots returns them.
    for (const std::string& race : history->Races(o.date)) {
      const auto heads = history->Snapshots(o.date, race);
      result.push_back({{"raceKey", race},
                        {"snapshots", heads.size()},
                        {"first", heads.front().oddsTime},
                        {"last", heads.back().oddsTime}});
    }
    return 0;
  });
  out << result.dump(2) << "\n";
  return kExitOk;
}

CommandRegistration registration(
    {"history",
     "the odds history: captures the odds folder's snapshots, shows a race's odds over the morning, writes a day "
     "back into a folder",
     [](CLI::App& app) -> CommandAction {
       auto o = std::make_shared<Options>();
       // Exactly one subcommand must be given, so a parse reaching the action ran one of the four.
       app.require_subcommand(1);
       app.add_option("--db", o->db, "the history database (default: OddsHistory.sqlite in the program folder)")
           ->type_name("FILE");
       CLI::App* capture =
           app.add_subcommand("capture",
                              "stores a snapshot of every race whose odds files changed, polling the folder up to a "
                              "time of day or SIGINT/SIGTERM; prints one JSON line per snapshot stored");
       capture->add_option("--pat-dir", o->patDir, "the PAT odds folder (*.jra)")->required()->type_name("DIR");
       capture->add_option("--until", o->until, "stop when the clock next shows this time")
           ->type_name("HH:MM")
           ->check(ClockTime());
       capture->add_option("--interval", o->interval, "seconds between passes (default 10)")
           ->type_name("SECONDS")
           ->check(CLI::Range(0.01, 3600.0));
       capture->add_option("--pat-type", o->patType, "0 v50, 1 Win 98/95, 2 Win 95 (the record lengths)")
           ->check(WholeNumber(0, 2));
       capture->add_option("--db", o->db, "the history database")->type_name("FILE");

       CLI::App* show = app.add_subcommand("show", "prints the odds of every snapshot of a race");
       show->add_option("--date", o->date, "the race day")->required()->type_name("YYYYMMDD")->check(DateYmd());
       show->add_option("--race", o->race, "the live race key (such as 52B)")->required()->type_name("KEY");
       show->add_option("--pool", o->pools, "only these pools (repeatable; default every pool)")
           ->type_name("win|place|bracket|quinella|wide|exacta|trio")
           ->check(CLI::IsMember(kPools));
       show->add_flag("--json", o->json, "as one JSON document");
       show->add_flag("--csv", o->csv, "as CSV, one row per snapshot, pool and combination");
       show->add_option("--pat-type", o->patType, "0 v50, 1 Win 98/95, 2 Win 95")->check(WholeNumber(0, 2));
       show->add_option("--db", o->db, "the history database")->type_name("FILE");

       CLI::App* replay =
           app.add_subcommand("replay",
                              "writes a day's snapshots into a folder in the order they were captured, each file "
                              "written beside and renamed into place");
       replay->add_option("--date", o->date, "the race day")->required()->type_name("YYYYMMDD")->check(DateYmd());
       replay->add_option("--to", o->to, "the folder to write into")->required()->type_name("DIR");
       replay->add_option("--race", o->race, "only this race")->type_name("KEY");
       replay->add_option("--delay-ms", o->delayMs, "pause between snapshots")->check(WholeNumber(0, 600000));
       replay->add_option("--db", o->db, "the history database")->type_name("FILE");

       CLI::App* list = app.add_subcommand("list", "lists the days with snapshots, or a day's races, as JSON");
       list->add_option("--date", o->date, "the day whose races to list")->type_name("YYYYMMDD")->check(DateYmd());
       list->add_option("--db", o->db, "the history database")->type_name("FILE");

       // List is the fallback branch: with one subcommand required, list is the one left when the
       // other three were not parsed.
       return [o, capture, show, replay](std::ostream& out, std::ostream& err) {
         if (capture->parsed()) return Capture(*o, out, err);
         if (show->parsed()) return Show(*o, out, err);
         if (replay->parsed()) return Replay(*o, out, err);
         return List(*o, out, err);
       };
     }});

}  // namespace
}  // namespace tw::cli
