/*
 * Runs a season of batch predictions off the user-interface thread. RunSeasonFromArchives is the
 * work itself: a temporary folder serves as save directory, archives are read straight into
 * memory, then RunSeason runs. SeasonRun hands such work to one worker thread: Start resets the
 * state and launches it, the worker reports counts through Counter and leaves its result or error
 * under the mutex before setting ended_. Poll (without blocking) or Wait (blocking) then collects
 * it into Finished, Failed or Cancelled.
 */
#include "windows/season/season_run.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "patdata/saved/saved_odds.h"
#include "platform/lzh/lzh_archiver.h"
#include "platform/progress.h"
#include "windows/day_verification/day_verification_commands.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class WorkFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder; failure
  // throws, so no run starts without one.
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-season-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
    path_ = pattern;
  }
  ~WorkFolder() {
    // Removes the folder with whatever it holds; errors go into ec and are ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  std::string Dir() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

}  // namespace

SeasonResult RunSeasonFromArchives(const SeasonJob& job, Progress& progress, const std::function<bool()>& stop) {
  WorkFolder work;
  const std::string saveDir = work.Dir();
  BatchRunner runner(RaceFolders{"", saveDir, job.patType});
  // Each archive is unpacked into memory and its races read from there: nothing is written to
  // the work folder and read back.
  const ArchiveExtractor extract = InMemoryExtractor(runner, ReadLzhFiles);
  return RunSeason(runner, job.model, job.report, job.folder, extract, &progress, stop);
}

// The worker's progress: counts only, read by the user-interface thread.
class SeasonRun::Counter : public Progress {
 public:
  explicit Counter(SeasonRun& run) : run_(run) {}
  void Open() override { run_.done_ = 0; }
  void SetLabel(const std::string&) override {}
  void SetMaximum(int maximum) override { run_.total_ = maximum; }
  void SetValue(int value) override { run_.done_ = value; }
  // The season window stops the run with a button of its own.
  void OfferCancel(std::function<void()>) override {}
  void Close() override {}

 private:
  SeasonRun& run_;
};

SeasonRun::SeasonRun(SeasonWork work) : work_(std::move(work)) {}

SeasonRun::~SeasonRun() {
  // Asks the worker to stop, then waits for it, so the thread never outlives this object.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

bool SeasonRun::Start(SeasonJob job) {
  if (state_ == State::Running) return false;
  // A finished worker that was not yet collected must be joined before a new thread is assigned to
  // worker_.
  if (worker_.joinable()) worker_.join();
  result_.reset();
  error_.clear();
  pending_.reset();
  pendingError_.clear();
  cancel_ = false;
  ended_ = false;
  done_ = 0;
  total_ = 0;
  state_ = State::Running;
  worker_ = std::thread([this, job = std::move(job)] {
    Counter counter(*this);
    std::optional<SeasonResult> result;
    std::string error;
    try {
      result = work_(job, counter, [this] { return cancel_.load(); });
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "the season run failed";
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ = std::move(result);
      pendingError_ = std::move(error);
    }
    // Set after the lock is released, so a Poll that sees it finds pending_ already written.
    ended_ = true;
  });
  return true;
}

void SeasonRun::Collect() {
  worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  // A cancel wins over a result: a run stopped through cancel_ counts as cancelled even if it
  // returned normally.
  if (cancel_ || (pending_ && pending_->stopped)) {
    state_ = State::Cancelled;
  } else if (!pendingError_.empty() || !pending_) {
    state_ = State::Failed;
    error_ = pendingError_.empty() ? "the season run failed" : pendingError_;
  } else {
    state_ = State::Finished;
    result_ = std::move(pending_);
  }
  pending_.reset();
  pendingError_.clear();
}

SeasonRun::State SeasonRun::Poll() {
  if (state_ == State::Running && ended_) Collect();
  return state_;
}

SeasonRun::State SeasonRun::Wait() {
  if (state_ == State::Running) Collect();
  return state_;
}

}  // namespace tw
