/*
 * Turns the rule form into a simulation rule, runs the simulation on a worker thread, and turns
 * the finished report into rows of text. The command table's lambdas call Start, OpenRule and
 * SaveRule. Start checks the rule and the folder, then launches a thread that calls the work
 * function with a Counter feeding done_ and total_. That thread stores its report or failure text
 * in pending_ under mutex_ before setting ended_. Poll, on the view's timer, or Wait then calls
 * Collect, which joins the thread, chooses the final state and fills report_ and status_. RuleText
 * and SetRule convert between the form and a rule.
 */
#include "windows/simulator/simulator_model.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "analysis/prediction/prediction_model.h"
#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Groups the digits in threes from the right and adds the sign after grouping. For example,
// 1234567 has 7 digits, so commas go before k=1 and k=4, giving "1,234,567", and -1500 gives
// "-1,500".
std::string Yen(std::int64_t yen) {
  const bool negative = yen < 0;
  std::string digits = std::to_string(negative ? -yen : yen), out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes before digit k when the number of digits from k to the end is a multiple of
    // three; the k > 0 test keeps "123" from becoming ",123".
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return negative ? "-" + out : out;
}

// Formats one double printf-style into a 32-byte buffer; snprintf cuts any longer result to fit.
std::string Fixed(double x, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// Gives a rate as a percentage with one decimal (0.853 gives "85.3%"), or an empty cell when the
// caller says the rate has no base, such as no bets or no stake.
std::string Percent(double rate, bool defined) { return defined ? Fixed(rate * 100, "%.1f") + "%" : std::string(); }

// Builds one summary row in SummaryHeaders order. The average payout is rounded to whole yen by
// adding 0.5 before truncation, and left blank when there are no hits.
std::vector<std::string> TotalsRow(const std::string& label, const SimTotals& t) {
  return {label,
          std::to_string(t.races),
          std::to_string(t.bets),
          std::to_string(t.hits),
          Percent(t.HitRate(), t.bets > 0),
          Yen(t.stake),
          Yen(t.payout),
          Yen(t.payout - t.stake),
          Percent(t.ReturnRate(), t.stake > 0),
          t.hits > 0 ? Yen(static_cast<std::int64_t>(t.AveragePayout() + 0.5)) : std::string()};
}

// Writes a range back in form text: nothing when there is no bound, one number when both bounds
// are equal (5 and 5 give "5"), otherwise "low-high" with an open side left empty (only a low of 5
// gives "5-"). The %.4g format keeps 80 as "80" and 1.25 as "1.25".
std::string RangeText(const NumberRange& r) {
  auto number = [](double x) {
    std::string text = Fixed(x, "%.4g");
    return text;
  };
  if (!r.low && !r.high) return {};
  if (r.low && r.high && *r.low == *r.high) return number(*r.low);
  return (r.low ? number(*r.low) : std::string()) + "-" + (r.high ? number(*r.high) : std::string());
}

}  // namespace

// Progress of the worker, read by the user-interface thread.
class SimulatorModel::Counter : public Progress {
 public:
  // Forwards only the maximum and the value into the model's atomics, so the user-interface thread
  // can read Done and Total without a lock; labels, cancel offers, open and close are ignored.
  explicit Counter(SimulatorModel& model) : model_(model) {}
  void Open() override {}
  void SetLabel(const std::string&) override {}
  void SetMaximum(int maximum) override { model_.total_ = maximum; }
  void SetValue(int value) override { model_.done_ = value; }
  void OfferCancel(std::function<void()>) override {}
  void Close() override {}

 private:
  SimulatorModel& model_;
};

// Runs the simulation against a private temporary folder that is removed on every exit, whether
// RunSimulation returns or throws.
SimReport RunSimulationFromArchives(const SimulationRule& rule, const std::string& folder, Progress& progress,
                                    const std::function<bool()>& stop) {
  std::string pattern = (fs::temp_directory_path() / "tarnwick-simulator-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer. A failure
  // throws, and the worker in Start turns that into the Failed state.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
  const fs::path work = pattern;
  // The guard's destructor deletes the work folder after the simulation returns or throws; the
  // error_code overload keeps a failed removal from throwing out of a destructor.
  struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remove{work};
  const std::string dir = work.string() + "/";
  BatchRunner runner(RaceFolders{"", dir, 0});
  // Each archive is read into memory, as the season back-test reads it.
  return RunSimulation(rule, runner, folder, InMemoryExtractor(runner, ReadLzhFiles), &progress, stop);
}

// A new form has the quinella pool ticked. The commands are built in the constructor because their
// lambdas capture this.
SimulatorModel::SimulatorModel(Dialogs& dialogs, SimulationWork work) : dialogs_(dialogs), work_(std::move(work)) {
  form_.pools[static_cast<std::size_t>(BetPool::Quinella)] = true;
  BuildCommands();
}

// Setting cancel_ lets a running work function stop early through its stop callback, so the join
// does not wait for the whole run; the join keeps the thread from outliving the members it uses.
SimulatorModel::~SimulatorModel() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void SimulatorModel::BuildCommands() {
  using C = SimulatorCommand;
  // Run and OpenRule are disabled while a run is going; SaveRule and Close have no enabled test.
  // Each run lambda calls its method and returns false through the comma operator; only Close
  // returns true, so only Close closes the window.
  const auto idle = [this] { return state_ != State::Running; };
  table_.Add(
      {.command = C::Run, .name = "Run", .caption = "実行", .enabled = idle, .run = [this] { return Start(), false; }});
  table_.Add({.command = C::Stop,
              .name = "Stop",
              .caption = "中止",
              .enabled = [this] { return state_ == State::Running; },
              .run = [this] { return cancel_ = true, false; }});
  table_.Add({.command = C::OpenRule, .name = "OpenRule", .caption = "ルールを開く", .enabled = idle, .run = [this] {
                return OpenRule(), false;
              }});
  table_.Add({.command = C::SaveRule, .name = "SaveRule", .caption = "ルールを保存", .run = [this] {
                return SaveRule(), false;
              }});
  table_.Add({.command = C::Close, .name = "Close", .caption = "閉じる", .run = [this] {
                cancel_ = true;
                return true;
              }});
}

// Writes one "key = value" line per non-empty field. The pools and stake lines are written even
// when empty, and model and fair always have a value. The default form gives the quinella pool,
// "model = hon", "fair = harville", "gamma = 0.81", "delta = 0.65" and "stake = flat 100".
std::string SimulatorModel::RuleText() const {
  std::string text;
  auto line = [&](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string(key) + " = " + value + "\n";
  };
  line("name", form_.name);
  std::string pools;
  for (std::size_t i = 0; i < kBetPools.size(); ++i)
    if (form_.pools[i]) pools += (pools.empty() ? "" : ", ") + std::string(BetPoolName(kBetPools[i]));
  text += "pools = " + pools + "\n";
  line("value", form_.value);
  line("odds", form_.odds);
  line("popularity", form_.popularity);
  line("runners", form_.runners);
  line("venues", form_.venues);
  line("model", form_.model == 1 ? "ana" : "hon");
  line("marks", form_.marks);
  line("fair", form_.fair == 1 ? "discounted" : "harville");
  line("gamma", form_.gamma);
  line("delta", form_.delta);
  const char* stake = form_.stake == 1 ? "equal " : form_.stake == 2 ? "kelly " : "flat ";
  text += "stake = " + std::string(stake) + form_.amount + "\n";
  line("bankroll", form_.bankroll);
  line("cap", form_.cap);
  return text;
}

// A RuleError from ParseRule becomes nullopt, with its message copied to error when error is not
// null.
std::optional<SimulationRule> SimulatorModel::Rule(std::string* error) const {
  try {
    return ParseRule(RuleText());
  } catch (const RuleError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// Starts from a fresh form, so only the folder survives from the old one. Each mark is added once
// even when the rule lists it twice. Kelly stores its fraction in amount, while the other stakes
// store yen there. A bankroll or cap of 0 or less is left blank, meaning no condition.
void SimulatorModel::SetRule(const SimulationRule& rule) {
  SimulatorForm f;
  f.folder = form_.folder;
  f.name = rule.name;
  for (BetPool pool : rule.pools) f.pools[static_cast<std::size_t>(pool)] = true;
  if (rule.minValue) f.value = Fixed(*rule.minValue, "%.4g");
  f.odds = RangeText(rule.odds);
  f.popularity = RangeText(rule.popularity);
  f.runners = RangeText(rule.runners);
  for (const std::string& v : rule.venues) f.venues += (f.venues.empty() ? "" : ", ") + v;
  f.model = rule.model == BatchModel::Ana ? 1 : 0;
  for (int m : rule.marks)
    if (f.marks.find(PredictionModel::Mark(m)) == std::string::npos) f.marks += PredictionModel::Mark(m);
  f.fair = rule.fair.model == FinishModel::Discounted ? 1 : 0;
  f.gamma = Fixed(rule.fair.gamma, "%.4g");
  f.delta = Fixed(rule.fair.delta, "%.4g");
  f.stake = rule.stake == StakeKind::EqualReturn ? 1 : rule.stake == StakeKind::Kelly ? 2 : 0;
  f.amount = rule.stake == StakeKind::Kelly ? Fixed(rule.kellyFraction, "%.4g") : std::to_string(rule.amount);
  if (rule.bankroll > 0) f.bankroll = std::to_string(rule.bankroll);
  if (rule.raceCap > 0) f.cap = std::to_string(rule.raceCap);
  form_ = std::move(f);
}

// The rule and the folder are checked before any state changes, so a refused start keeps the
// previous state and report and changes only status_. state_ leaves Running only in Collect, which
// joins the worker, so worker_ is not joinable when it is assigned below.
bool SimulatorModel::Start() {
  if (state_ == State::Running) return false;
  std::string error;
  const std::optional<SimulationRule> rule = Rule(&error);
  if (!rule) {
    status_ = "ルールの誤り: " + error;
    return false;
  }
  std::error_code ec;
  if (form_.folder.empty() || !fs::is_directory(form_.folder, ec)) {
    status_ = "保存オッズのフォルダがありません: " + form_.folder;
    return false;
  }
  cancel_ = false;
  ended_ = false;
  done_ = 0;
  total_ = 0;
  state_ = State::Running;
  status_ = "処理中";
  // The lambda copies the rule and the folder, so edits made to the form during the run do not
  // reach it. The results go into pending_ under the lock before ended_ is set, so Poll sees
  // ended_ only once they are in place.
  worker_ = std::thread([this, rule = *rule, folder = form_.folder] {
    Counter counter(*this);
    std::optional<SimReport> report;
    std::string failure;
    try {
      report = work_(rule, folder, counter, [this] { return cancel_.load(); });
    } catch (const std::exception& e) {
      failure = e.what();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ = std::move(report);
      pendingError_ = std::move(failure);
    }
    ended_ = true;
  });
  return true;
}

// Joins before reading pending_, so all of the worker's writes are finished. A cancel, or a report
// marked stopped, counts as Cancelled even when a report exists, and then report_ keeps the
// previous finished report. No report means Failed, with the exception text as the status.
// Otherwise the report replaces report_ and the status shows its totals.
void SimulatorModel::Collect() {
  worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  if (cancel_ || (pending_ && pending_->stopped)) {
    state_ = State::Cancelled;
    status_ = "中止しました";
  } else if (!pending_) {
    state_ = State::Failed;
    status_ = pendingError_;
  } else {
    state_ = State::Finished;
    report_ = std::move(pending_);
    const SimReport& r = *report_;
    status_ = "回収率 " + (r.total.stake > 0 ? Percent(r.total.ReturnRate(), true) : std::string("-")) +
              "  最大ドローダウン " + Yen(r.maxDrawdown) + "円  最長連敗 " + std::to_string(r.longestLosingRun);
    if (!r.errors.empty()) status_ += "  読めない書庫 " + std::to_string(r.errors.size());
  }
  pending_.reset();
  pendingError_.clear();
}

// Returns false both while the worker is still running and when nothing runs, so the view redraws
// once per finished run.
bool SimulatorModel::Poll() {
  if (state_ != State::Running || !ended_) return false;
  Collect();
  return true;
}

// Blocks by joining the worker inside Collect when a run is going; otherwise it only returns the
// current state.
SimulatorModel::State SimulatorModel::Wait() {
  if (state_ == State::Running) Collect();
  return state_;
}

// When ReadRuleFile throws a RuleError, SetRule is never reached, so the form stays as it was and
// only a warning appears. Errors of other types are not caught here.
void SimulatorModel::OpenRule() {
  const std::string file = dialogs_.ChooseOpenFile("ルールを開く", form_.folder, "ルール (*.txt)");
  if (file.empty()) return;
  try {
    const std::string folder = form_.folder;
    SetRule(ReadRuleFile(file));
    form_.folder = folder;
    ruleFile_ = file;
    status_.clear();
  } catch (const RuleError& e) {
    dialogs_.ShowMessage(e.what(), "", MessageIcon::Warning, MessageButtons::Ok);
  }
}

// A form that does not parse is not written. With no rule file yet, the file goes in the chosen
// folder and is named after the rule's name, or "rule" when the name is blank; later saves
// overwrite that same file without asking.
void SimulatorModel::SaveRule() {
  std::string error;
  if (!Rule(&error)) {
    dialogs_.ShowMessage("ルールの誤り: " + error, "", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  std::string file = ruleFile_;
  if (file.empty()) {
    const std::string folder = dialogs_.ChooseFolder("ルールを保存するフォルダを選択してください。", form_.folder);
    if (folder.empty()) return;
    file = (fs::path(folder) / ((form_.name.empty() ? std::string("rule") : form_.name) + ".txt")).string();
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << RuleText();
  // The stream is closed before it is tested, so a failure that only shows when the buffer is
  // flushed is still reported.
  out.close();
  if (!out) {
    dialogs_.ShowMessage("ルールを保存できません: " + file, "", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  ruleFile_ = file;
  status_ = "保存しました: " + file;
}

const std::vector<std::string>& SimulatorModel::SummaryHeaders() {
  static const std::vector<std::string> headers = {"区分",   "レース", "買い目", "的中",   "的中率",
                                                   "購入額", "払戻額", "収支",   "回収率", "平均配当"};
  return headers;
}

// Returns no rows until a run has finished. The order is the total, each month in byMonth order,
// then each pool, with the pool's payout rate in brackets after its caption.
std::vector<std::vector<std::string>> SimulatorModel::SummaryRows() const {
  std::vector<std::vector<std::string>> rows;
  if (!report_) return rows;
  rows.push_back(TotalsRow("合計", report_->total));
  for (const auto& [month, t] : report_->byMonth) rows.push_back(TotalsRow(month, t));
  for (const auto& [pool, t] : report_->byPool)
    rows.push_back(TotalsRow(std::string(BetPoolCaption(pool)) + " (" + Percent(PayoutRate(pool), true) + ")", t));
  return rows;
}

const std::vector<std::string>& SimulatorModel::BetHeaders() {
  static const std::vector<std::string> headers = {"日付", "場",     "R",    "券種", "組番", "オッズ",
                                                   "確率", "期待値", "人気", "金額", "払戻", "残高"};
  return headers;
}

// An eight-character date such as YYYYMMDD is shown as YYYY/MM/DD, and any other length as it
// stands. The probability p is shown as a percentage with two decimals.
std::vector<std::vector<std::string>> SimulatorModel::BetRows() const {
  std::vector<std::vector<std::string>> rows;
  if (!report_) return rows;
  rows.reserve(report_->bets.size());
  for (const SimBet& b : report_->bets)
    rows.push_back(
        {b.date.size() == 8 ? b.date.substr(0, 4) + "/" + b.date.substr(4, 2) + "/" + b.date.substr(6) : b.date,
         b.venue, std::to_string(b.race), std::string(BetPoolCaption(b.pool)), b.combination, Fixed(b.odds, "%.1f"),
         Fixed(b.p * 100, "%.2f") + "%", Fixed(b.value, "%.2f"), std::to_string(b.popularity), Yen(b.amount),
         Yen(b.payout), Yen(b.balance)});
  return rows;
}

}  // namespace tw
