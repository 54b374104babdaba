#pragma once
// Batch prediction: one model over every race of a day, from the PAT odds folder or from one
// saved archive, filling the BatchTable that the verification reports read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/prediction/prediction_model.h"
#include "analysis/ranking/sort_table.h"
#include "analysis/verification/batch_table.h"
#include "patdata/readers/memory_folder.h"
#include "patdata/readers/race.h"

namespace tw {

class Progress;

enum class BatchModel { Hon = 0, Ana = 1 };

// A new model object: YosouHon for model 0, YosouAna for model 1.
std::unique_ptr<PredictionModel> NewPredictionModel(BatchModel model);

// One meeting of the day as the batch reads it (from the meeting list).
struct BatchMeeting {
  std::string KeyPrefix;  // venue code and day digit, such as "52"
  std::string DayGroup;   // "1" first racing day, "2" another
};

// The race key digit of race r: "1".."9", "A", "B", "C".
std::string RaceDigit(int race);

class BatchRunner {
 public:
  // folders: OddsDir (PAT source), SaveDir (archive source: its "Tmp/" holds the unpacked files),
  // PatType (picks the quinella and results readers).
  explicit BatchRunner(RaceFolders folders);

  BatchTable& Table() { return table_; }
  const BatchTable& Table() const { return table_; }
  RaceState& Race() { return race_; }
  const PredictionModel* Model() const { return model_.get(); }
  const RaceFolders& Folders() const { return folders_; }

  // Fresh readers and a fresh model object for the next race.
  void PrepareRaceReaders(BatchModel model);
  // Predicts the loaded race and appends its record (nothing when the win odds did not load or
  // the table is full). A race the model cannot key is recorded with Predicted false.
  void RecordRace(int raceNo, const std::string& dayMark);

  // Races 1..12 of every meeting, from the live PAT files of OddsDir.
  void RunBatchFromPat(BatchModel model, const std::vector<BatchMeeting>& meetings, Progress* progress);
  // Races 1..12 of the day of the first ".wak" file in SaveDir + "Tmp/" (an unpacked archive),
  // or of the files held in memory (HoldUnpackedFiles) when there are.
  void RunBatchFromUnpackedArchive(BatchModel model);

  // The files of an archive unpacked into memory, standing in for SaveDir + "Tmp/" from now on:
  // RunBatchFromUnpackedArchive reads them instead of the disk. Emptied here for the next archive.
  MemoryFolder& HoldUnpackedFiles();

  // Called for each race of an archive that RunBatchFromUnpackedArchive loaded, right after it was
  // recorded, while its readers are current; model is the race's prediction, or nullptr when the
  // model could not key the race. The rule simulator and the calibration read seasons this way.
  using RaceHook = std::function<void(const RaceState& race, const PredictionModel* model)>;
  void SetRaceHook(RaceHook hook) { raceHook_ = std::move(hook); }

 private:
  void LoadLive(const std::string& key);
  void LoadSaved(const std::string& key);

  RaceFolders folders_;
  RaceState race_;
  std::unique_ptr<PredictionModel> model_;
  SortTable sort_;
  BatchTable table_;
  std::unique_ptr<MemoryFolder> unpacked_;  // set once an archive is unpacked into memory
  RaceHook raceHook_;
};

// The prefix of the stored race names of an unpacked archive: the first four characters of the
// first ".wak" file in name order (venue, full-width day digit, "日"); empty when there is none.
std::string ArchiveKeyPrefix(const std::string& unpackFolder);
// The same for an archive's files held in memory.
std::string ArchiveKeyPrefix(const MemoryFolder& unpacked);

}  // namespace tw
