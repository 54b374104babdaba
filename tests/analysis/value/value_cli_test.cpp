// tarnwick-cli value, run in-process through the program's argument handling, on the demo day and
// on a generated day of another PAT type; its JSON against the library, and its documentation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analysis/value/fair_odds.h"
#include "app/cli/command.h"
#include "fixture/day_generator.h"
#include "run_program.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

const std::string kDemo = (fs::path(TW_SOURCE_DIR) / "data" / "demo").string();

struct Output {
  int rc;
  std::string out, err;
};

// Prepends the value subcommand and runs the program's argument handling in-process, with string
// streams for output. It returns the exit code with whatever was written to each stream.
Output Value(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"value"};
  all.insert(all.end(), args.begin(), args.end());
  std::ostringstream out, err;
  const int rc = cli::RunProgram(all, out, err);
  return {rc, out.str(), err.str()};
}

// Loads the race through the library with the given PAT type. The CLI output is compared with
// RaceValue::FromRace on this state.
RaceState Load(const std::string& dir, const std::string& key, int patType) {
  RaceFolders folders;
  folders.OddsDir = dir + "/";
  folders.PatType = patType;
  RaceState race;
  LoadRace(race, key, false, folders);
  return race;
}

// The printed pools against the library's, member by member; the label forms; fair and value.
void ExpectPoolsOf(const nlohmann::json& j, const RaceValue& value) {
  struct Form {
    ValuePool pool;
    std::string name;
    std::regex combination;
  };
  // Bracket labels are unpadded digits 1 to 8. Horse numbers take two characters, a space or 1
  // followed by a digit (" 3", "12"), and exacta uses '>' as its separator.
  const std::vector<Form> forms = {{ValuePool::WakRen, "bracketQuinella", std::regex("[1-8]-[1-8]")},
                                   {ValuePool::UmaRen, "quinella", std::regex("[ 1][0-9]-[ 1][0-9]")},
                                   {ValuePool::Wide, "wide", std::regex("[ 1][0-9]-[ 1][0-9]")},
                                   {ValuePool::UmaTan, "exacta", std::regex("[ 1][0-9]>[ 1][0-9]")},
                                   {ValuePool::UmaFuk3, "trio", std::regex("[ 1][0-9]-[ 1][0-9]-[ 1][0-9]")}};
  ASSERT_EQ(j["pools"].size(), 5u);
  for (const auto& [pool, name, form] : forms) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ValuePoolName(pool), name);
    const nlohmann::json& entries = j["pools"][name];
    const std::vector<ValueEntry>& expected = value.Pool(pool);
    // The printed entries must follow the library's pool order, because they are compared index by
    // index.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const nlohmann::json& e = entries[i];
      const ValueEntry& x = expected[i];
      EXPECT_EQ(e["combination"], x.combination);
      EXPECT_TRUE(std::regex_match(x.combination, form)) << x.combination;
      // p is compared exactly, so the printed number must read back as the same double. Fair odds
      // are only DOUBLE_EQ to 1/p.
      EXPECT_EQ(e["p"].get<double>(), x.p);
      EXPECT_EQ(e.contains("odds"), x.odds.has_value()) << x.combination;
      if (x.odds) EXPECT_EQ(e["odds"].get<double>(), *x.odds);
      EXPECT_EQ(e.contains("fair"), x.p > 0) << x.combination;
      if (x.p > 0) EXPECT_DOUBLE_EQ(e["fair"].get<double>(), 1.0 / x.p);
      // Value is printed only when p > 0 and pool odds exist. It is checked against the printed
      // odds times p.
      EXPECT_EQ(e.contains("value"), x.p > 0 && x.odds) << x.combination;
      if (e.contains("value")) EXPECT_DOUBLE_EQ(e["value"].get<double>(), e["odds"].get<double>() * x.p);
    }
  }
}

// The scratched horses of a demo race, from the day's summary.
std::set<int> DemoScratched(const std::string& key) {
  // Walks every meeting's races in day.json for the matching key and returns its scratched horse
  // numbers. An unknown key records a failure and yields an empty set.
  const nlohmann::json day = nlohmann::json::parse(testing::ReadAll(fs::path(kDemo) / "day.json"));
  for (const auto& meeting : day["meetings"])
    for (const auto& race : meeting["races"])
      if (race["key"] == key) return race["scratched"].get<std::set<int>>();
  ADD_FAILURE() << "no demo race " << key;
  return {};
}

TEST(ValueCli, PrintsEveryPoolOfTheDemoRaces) {
  // 18 runners; 12 with one scratched; 16 with two scratched.
  for (const std::string key : {"571", "572", "871"}) {
    SCOPED_TRACE(key);
    const Output o = Value({"--odds-dir", kDemo, "--key", key});
    ASSERT_EQ(o.rc, 0) << o.err;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    const RaceState race = Load(kDemo, key, 0);
    const int n = race.RunnerCount;
    ASSERT_GE(n, 8);
    EXPECT_EQ(j["key"], key);
    EXPECT_EQ(j["runnerCount"], n);
    ASSERT_EQ(j["win"].size(), static_cast<std::size_t>(n));
    const std::set<int> scratched = DemoScratched(key);
    double total = 0;
    for (int h = 1; h <= n; ++h) {
      const nlohmann::json& w = j["win"][h - 1];
      EXPECT_EQ(w["horse"], h);
      // A horse has odds and a positive p exactly when it is not scratched.
      EXPECT_EQ(w.contains("odds"), !scratched.count(h)) << h;
      EXPECT_EQ(w["p"].get<double>() > 0, !scratched.count(h)) << h;
      total += w["p"].get<double>();
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    // The trio pool counts all n runners, scratched ones included, because every combination of
    // the field is listed.
    EXPECT_EQ(j["pools"]["trio"].size(), static_cast<std::size_t>(n * (n - 1) * (n - 2) / 6));
    ExpectPoolsOf(j, RaceValue::FromRace(race));
    // Every pool of the demo day has odds: the combinations without a scratched horse have a value.
    for (const char* pool : {"quinella", "wide", "exacta", "trio"}) {
      // m counts the horses left running. For 16 runners with two scratched, m = 14: 91 quinella
      // and wide pairs, 182 exactas and 364 trios should carry a value.
      const int m = n - static_cast<int>(scratched.size());
      const std::size_t priced = std::string(pool) == "exacta" ? m * (m - 1)
                                 : std::string(pool) == "trio" ? m * (m - 1) * (m - 2) / 6
                                                               : m * (m - 1) / 2;
      std::size_t valued = 0;
      for (const auto& e : j["pools"][pool]) valued += e.contains("value") ? 1 : 0;
      EXPECT_EQ(valued, priced) << pool;
    }
  }
}

// --model discounted prints the discounted model's figures, with the exponents it used; plain
// Harville is the default and names itself.
TEST(ValueCli, TheDiscountedModelOnRequest) {
  const RaceState race = Load(kDemo, "571", 0);
  const Output plain = Value({"--odds-dir", kDemo, "--key", "571"});
  ASSERT_EQ(plain.rc, 0) << plain.err;
  const nlohmann::json p = nlohmann::json::parse(plain.out);
  EXPECT_EQ(p["model"], "harville");
  // The default Harville output has no gamma member.
  EXPECT_FALSE(p.contains("gamma"));
  // Only --gamma is given, so delta falls back to kPublishedDelta.
  const Output o = Value({"--odds-dir", kDemo, "--key", "571", "--model", "discounted", "--gamma", "0.7"});
  ASSERT_EQ(o.rc, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["model"], "discounted");
  EXPECT_EQ(j["gamma"], 0.7);
  EXPECT_EQ(j["delta"], kPublishedDelta);
  const RaceValue discounted = RaceValue::FromRace(race, {FinishModel::Discounted, 0.7, kPublishedDelta});
  ExpectPoolsOf(j, discounted);
  // The two models must give a different p for the first exacta.
  EXPECT_NE(j["pools"]["exacta"][0]["p"], p["pools"]["exacta"][0]["p"]);
  const Output bad = Value({"--odds-dir", kDemo, "--key", "571", "--model", "benter"});
  // An unknown model name exits with the usage code.
  EXPECT_EQ(bad.rc, cli::kExitUsage);
}

TEST(ValueCli, AgreesWithTheOddsOfAFieldDrawnFromTheSameModel) {
  // The generator draws finishing orders from the win probabilities by the same model and sets each
  // pool's odds to its pay-back share over the probability: the typical value is that share.
  const fs::path dir = fs::temp_directory_path() / ("tw_value_cli_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fixture::DayOptions options;
  options.venues = {5};
  options.races = 4;
  options.patType = 2;  // the quinella file without wide odds
  options.reports = false;
  // A fixed seed makes the generated day, and so the medians, repeatable.
  options.seed = 7;
  fixture::WriteDay(options, dir);
  for (const char* key : {"511", "512", "513", "514"}) {
    SCOPED_TRACE(key);
    // --pat-type 2 matches the generated day, and Load uses the same type for the library
    // comparison.
    const Output o = Value({"--odds-dir", dir.string(), "--key", key, "--pat-type", "2"});
    ASSERT_EQ(o.rc, 0) << o.err;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    ExpectPoolsOf(j, RaceValue::FromRace(Load(dir.string(), key, 2)));
    // This PAT type has no wide odds, so no wide entry prints odds.
    for (const auto& e : j["pools"]["wide"]) EXPECT_FALSE(e.contains("odds")) << e["combination"];
    for (const char* pool : {"quinella", "exacta", "trio"}) {
      std::vector<double> values;
      for (const auto& e : j["pools"][pool])
        if (e.contains("value")) values.push_back(e["value"].get<double>());
      ASSERT_FALSE(values.empty()) << pool;
      // nth_element places the middle element; for an even count that is the upper of the two
      // middles.
      std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
      const double median = values[values.size() / 2];
      EXPECT_GT(median, 0.65) << pool;
      EXPECT_LT(median, 0.85) << pool;
    }
  }
  fs::remove_all(dir);
}

TEST(ValueCli, FailuresAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    int rc;
    std::string message;
  };
  // Failures with a race or a folder exit with 1 and print a full prefixed message. Usage errors
  // exit with 2 and name the offending flag; --pat-type 3 is rejected.
  const std::vector<Case> cases = {
      {{"--odds-dir", kDemo, "--key", "57D"}, 1, "tarnwick-cli value: no race 57D"},
      {{"--odds-dir", "/nonexistent", "--key", "571"}, 1, "tarnwick-cli value: no folder at /nonexistent"},
      {{"--odds-dir", kDemo}, 2, "--key"},
      {{"--key", "571"}, 2, "--odds-dir"},
      {{"--odds-dir", kDemo, "--key", "571", "--pat-type", "3"}, 2, "--pat-type"},
  };
  for (const Case& c : cases) {
    const Output o = Value(c.args);
    EXPECT_EQ(o.rc, c.rc) << c.message;
    // Every failure leaves stdout empty and writes exactly one line to stderr.
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

// Every member the command prints is named in the README's section on it.
TEST(ValueCli, TheReadmeDocumentsEveryMember) {
  const std::string readme = testing::ReadAll(fs::path(TW_SOURCE_DIR) / "README.md");
  const std::size_t start = readme.find("\n## Fair odds and value");
  ASSERT_NE(start, std::string::npos);
  // The section runs from its heading to the next level-two heading. With none, the npos length
  // keeps the rest of the file.
  const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
  const Output o = Value({"--odds-dir", kDemo, "--key", "571"});
  ASSERT_EQ(o.rc, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  std::set<std::string> members;
  // Member names are gathered from the top level, the first win entry, each pool name and the keys
  // of every entry.
  for (const auto& [key, _] : j.items()) members.insert(key);
  for (const auto& [key, _] : j["win"][0].items()) members.insert(key);
  for (const auto& [pool, entries] : j["pools"].items()) {
    members.insert(pool);
    for (const auto& e : entries)
      for (const auto& [key, _] : e.items()) members.insert(key);
  }
  // The discounted run adds gamma and delta, which the plain run leaves out.
  const Output d = Value({"--odds-dir", kDemo, "--key", "571", "--model", "discounted"});
  ASSERT_EQ(d.rc, 0) << d.err;
  const nlohmann::json discounted = nlohmann::json::parse(d.out);
  for (const auto& [key, _] : discounted.items()) members.insert(key);
  // key runnerCount model gamma delta win pools horse odds p, five pools, combination fair value
  EXPECT_EQ(members.size(), 18u);
  // Every gathered member must appear in backquotes in the README section.
  for (const std::string& m : members) EXPECT_NE(section.find("`" + m + "`"), std::string::npos) << m;
  EXPECT_NE(section.find("tarnwick-cli value --odds-dir"), std::string::npos);
}

}  // namespace
}  // namespace tw
