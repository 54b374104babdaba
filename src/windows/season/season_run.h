#pragma once
// The season backtest as a background job: RunSeason on a worker thread with its progress and a
// stop between archives. The user-interface thread polls; a finished run's result is handed over
// whole, a stopped run's never.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "analysis/verification/season.h"

namespace tw {

struct SeasonJob {
  BatchModel model = BatchModel::Hon;
  ReportKind report = ReportKind::Quinella;
  std::string folder;  // the folder of saved archives
  int patType = 0;
};

// The work of one run: the season over job.folder, progress into progress, stop asked before each
// archive.
using SeasonWork =
    std::function<SeasonResult(const SeasonJob& job, Progress& progress, const std::function<bool()>& stop)>;

// The season over the LZH archives of job.folder, unpacked into a private work folder (mode 0700)
// that is removed again at the end: what `tarnwick-cli batch --archives` runs.
SeasonResult RunSeasonFromArchives(const SeasonJob& job, Progress& progress, const std::function<bool()>& stop);

class SeasonRun {
 public:
  enum class State {
    Idle,       // never started
    Running,    // the worker is at it (also after Cancel until it has stopped)
    Finished,   // the result is there
    Cancelled,  // stopped on request; no result
    Failed,     // the work threw; Error() says why; no result
  };

  explicit SeasonRun(SeasonWork work = RunSeasonFromArchives);
  // Asks the worker to stop and waits for it.
  ~SeasonRun();
  SeasonRun(const SeasonRun&) = delete;
  SeasonRun& operator=(const SeasonRun&) = delete;

  // Starts a run; the previous result, error and progress are cleared first. False, and nothing
  // happens, while a run is going on.
  bool Start(SeasonJob job);
  // Asks the running worker to stop before its next archive (any thread).
  void Cancel() { cancel_ = true; }
  // Called from the user-interface thread (a timer): when the worker has ended, joins it and takes
  // its result (a cancelled run's is dropped). Returns the state after that.
  State Poll();
  // Blocks until the worker has ended, then polls.
  State Wait();

  State Current() const { return state_; }
  bool Running() const { return state_ == State::Running; }
  bool CancelRequested() const { return cancel_; }
  // Archives done and in all; total is 0 until the worker has listed the folder.
  int Done() const { return done_; }
  int Total() const { return total_; }
  // The finished run's result; empty in every other state.
  const std::optional<SeasonResult>& Result() const { return result_; }
  const std::string& Error() const { return error_; }

 private:
  class Counter;
  void Collect();

  SeasonWork work_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> ended_{false};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  State state_ = State::Idle;
  std::mutex mutex_;  // guards what the worker hands over
  std::optional<SeasonResult> pending_;
  std::string pendingError_;
  std::optional<SeasonResult> result_;  // UI side
  std::string error_;
};

}  // namespace tw
