/*
 * Runs one prediction model race by race and fills the batch table. For each race,
 * PrepareRaceReaders makes fresh readers and a model, LoadLive or LoadSaved reads the race's files
 * into the shared RaceState, and RecordRace appends a record with the model's picks, the odds of
 * those picks and any published results. RunBatchFromPat walks races 1..12 of each meeting from
 * the live odds folder. RunBatchFromUnpackedArchive walks races 1..12 of one unpacked archive, on
 * disk or in the memory folder from HoldUnpackedFiles, and calls the race hook after each loaded
 * race.
 */
#include "analysis/verification/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/pattern/shape.h"
#include "analysis/prediction/race_model_input.h"
#include "analysis/prediction/yosou_ana.h"
#include "analysis/prediction/yosou_hon.h"
#include "analysis/verification/report_format.h"
#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "patdata/combination/combination.h"
#include "patdata/readers/text_functions.h"
#include "platform/progress.h"

namespace tw {
namespace {

// Compared with the trimmed win odds of horse 8 or 9 to mark that horse as scratched in a
// nine-runner field.
const char* const kScratched = "ﾄﾘｹｼ";

// A results key read from a record may only hold letters and digits, so that a damaged record
// never names a file outside the odds folder.
bool IsPlainKey(const std::string& key) {
  if (key.empty()) return false;
  return std::all_of(key.begin(), key.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Saved race names end in a two-digit race number: race 3 gives "03", and race 11 stays "11".
std::string TwoDigitRace(int race) {
  std::string text = std::to_string(race);
  return text.size() < 2 ? "0" + text : text;
}

int PairNumber(const std::string& text) { return static_cast<int>(IntegerValue(text)); }

}  // namespace

std::unique_ptr<PredictionModel> NewPredictionModel(BatchModel model) {
  if (model == BatchModel::Ana) return std::make_unique<YosouAna>();
  return std::make_unique<YosouHon>();
}

std::string RaceDigit(int race) {
  static const char* const kDigits = "0123456789ABC";
  // Outside 1..12 the digit is empty; inside, kDigits[race] skips index 0, so race 9 gives "9" and
  // race 10 gives "A".
  if (race < 1 || race > 12) return {};
  return std::string(1, kDigits[race]);
}

namespace {

bool IsWakName(const std::string& name) {
  // The last four bytes are compared in lower case, so "x.WAK" counts, and a name shorter than
  // four bytes never does.
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return extension == ".wak";
}

}  // namespace

std::string ArchiveKeyPrefix(const std::string& unpackFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  // A folder that cannot be opened, or an error while reading it, ends the walk; names gathered
  // before the error still count.
  for (fs::directory_iterator it(fs::path(unpackFolder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::u8string u8name = it->path().filename().u8string();
    std::string name(u8name.begin(), u8name.end());
    if (IsWakName(name)) names.push_back(std::move(name));
  }
  if (names.empty()) return {};
  // Sorted so that the first .wak name in byte order gives the prefix.
  std::sort(names.begin(), names.end());
  // FirstChars counts code points, so a multi-byte character such as a full-width digit counts as
  // one.
  return FirstChars(names.front(), 4);
}

std::string ArchiveKeyPrefix(const MemoryFolder& unpacked) {
  for (const std::string& name : unpacked.Names())  // in name order
    if (IsWakName(name)) return FirstChars(name, 4);
  return {};
}

BatchRunner::BatchRunner(RaceFolders folders) : folders_(std::move(folders)) {}

void BatchRunner::PrepareRaceReaders(BatchModel model) {
  // Cleared before the new readers are made, so a flag from the previous race does not carry over;
  // LoadLive, RecordRace and the archive loop test these flags.
  race_.WakLoaded = false;
  race_.UmaLoaded = false;
  race_.SeiLoaded = false;
  race_.TanLoaded = false;
  race_.Fuk3Loaded = false;
  CreateReaders(race_, folders_.PatType);
  model_ = NewPredictionModel(model);
}

void BatchRunner::LoadLive(const std::string& key) {
  race_.RaceKey = key;
  race_.CurWak->Pat_Wak(LiveFileName(folders_, "Zo-", key), race_);
  race_.CurUma->Pat_Uma(LiveFileName(folders_, "Uo-", key), race_);
  race_.CurTan->Pat_Uma(LiveFileName(folders_, "So-", key), race_);
  race_.CurFuk3->Pat_Uma(LiveFileName(folders_, "Yo-", key), race_);
  // The results file is named by a key read from the win/place record, so it is tried only after
  // that record loaded, and only when the key passes IsPlainKey.
  if (race_.WakLoaded) {
    const std::string seiKey = race_.CurWak->SeiFile();
    if (IsPlainKey(seiKey)) race_.CurSei->Pat_Sei(LiveFileName(folders_, "Ks-", seiKey), race_);
  }
}

void BatchRunner::LoadSaved(const std::string& key) {
  race_.RaceKey = key;
  race_.CurWak->Pat_Wak(SavedFileName(folders_, key, ".wak"), race_);
  race_.CurUma->Pat_Uma(SavedFileName(folders_, key, ".uma"), race_);
  race_.CurTan->Pat_Uma(SavedFileName(folders_, key, ".tan"), race_);
  race_.CurFuk3->Pat_Uma(SavedFileName(folders_, key, ".fk3"), race_);
  race_.CurSei->Pat_Sei(SavedFileName(folders_, key, ".sei"), race_);
}

void BatchRunner::RecordRace(int raceNo, const std::string& dayMark) {
  // Nothing is appended when the win/place file did not load or when 99 records are already held.
  if (!race_.WakLoaded || table_.Full()) return;
  const pWak& wak = *race_.CurWak;
  table_.Records.emplace_back();
  BatchRecord& rec = table_.Records.back();
  rec.Stored = true;
  rec.DayMark = dayMark;

  // Only race 1 writes the date header and the batch date file, so BatchDateFile ends up as that
  // of the last race 1 recorded in the run.
  if (raceNo == 1) {
    rec.DateHeader = wak.Baba() + " " + wak.Year() + "年  " + wak.Kaiji() + "回  " + wak.Nichi() + "日目 " +
                     wak.Month() + "月 " + wak.Day() + "日(" + wak.Yobi() + ") [0000]";
    table_.BatchDateFile = wak.DateFile();
  }

  const int n = race_.RunnerCount;
  // RunnerCount is clamped into the int16 range before the narrowing cast.
  rec.Runners = static_cast<std::int16_t>(std::clamp(n, -32768, 32767));
  rec.Venue = wak.Baba();
  rec.DayNo = wak.Nichi();
  rec.RaceNo = PadNumber(wak.Race(), 1, 2);
  rec.RaceTitle = wak.RaceCaption();
  rec.DateTitle = wak.DateCaption();
  rec.OddsTime = wak.GetOddsTime();
  rec.NineScratch = n == 9 && (Trim(wak.Tan(8)) == kScratched || Trim(wak.Tan(9)) == kScratched);

  // A race the model cannot key (fewer than two runners with win odds) stays unpredicted; the
  // batch goes on with the next race.
  RaceModelInput input(race_);
  // The record is already appended at this point, so a race the model cannot key stays in the
  // table with Predicted false.
  try {
    model_->Yosou(input, sort_, rec.Runners);
  } catch (const PatternKeyError&) {
    return;
  }
  // When OdzFile is false, the record also stays unpredicted.
  if (!model_->OdzFile()) return;

  const PredictionModel& m = *model_;
  rec.Predicted = true;
  // Pick 1's horse is the axis; its win odds and its place-odds range are read from the win/place
  // record.
  const int axis = m.Uma(1);
  rec.AxisHorse = std::to_string(axis);
  rec.SecondHorse = std::to_string(m.Uma(2));
  rec.Verdict = m.Hyoka();
  rec.FavOdds = m.NinkiOdds(1) + " " + m.NinkiOdds(2) + " " + m.NinkiOdds(3);
  rec.FavHorses = " " + m.Ninki(1) + "番 " + m.Ninki(2) + "番 " + m.Ninki(3) + "番";
  rec.AxisWinOdds = wak.Tan(axis);
  rec.AxisPlaceOdds = wak.FukL(axis) + "-" + wak.FukH(axis);

  for (int k = 1; k <= 8; ++k) {
    const std::size_t i = static_cast<std::size_t>(k) - 1;
    rec.PickUmaRen[i] = m.UmaRen(k);
    rec.PickWakRen[i] = m.WakRen(k);
    rec.PickUmaTan[i] = m.UmaTan(k);
    rec.PickUmaFuk3[i] = m.UmaFuk3(k);
  }
  if (race_.UmaLoaded) {
    rec.HasQuinella = true;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::string& pair = rec.PickUmaRen[i];
      if (pair.empty()) continue;
      // A quinella pick is read as two horse numbers from its first and last two characters. For
      // example, a pick whose ends read 3 and 7 looks up PairIndex(3, 7, n); an index below 1
      // leaves that pick's odds empty.
      const int index = PairIndex(PairNumber(FirstChars(pair, 2)), PairNumber(LastChars(pair, 2)), n);
      if (index < 1) continue;
      rec.PickQuinellaOdds[i] = race_.CurUma->Odds(index);
      rec.PickWideOdds[i] = race_.CurUma->WideL(index) + "-" + race_.CurUma->WideH(index);
    }
  }
  for (std::size_t i = 0; i < 8; ++i) {
    // Bracket odds are read only for picks that have both a horse pair and a bracket pair, and the
    // bracket pair's first and last characters must each be a bracket from 1 to 8.
    if (rec.PickUmaRen[i].empty() || rec.PickWakRen[i].empty()) continue;
    const int a = PairNumber(FirstChars(rec.PickWakRen[i], 1));
    const int b = PairNumber(LastChars(rec.PickWakRen[i], 1));
    if (a < 1 || a > 8 || b < 1 || b > 8) continue;
    rec.PickBracketOdds[i] = wak.Odds(BracketPairIndex(a, b));
  }

  // The results fill three slots for bracket, quinella and trio, and six for wide and exacta, each
  // with its payout text.
  if (race_.SeiLoaded) {
    const SeiReader& sei = *race_.CurSei;
    rec.HasResults = true;
    for (int k = 1; k <= 3; ++k) {
      const std::size_t i = static_cast<std::size_t>(k) - 1;
      rec.ResWakRen[i] = sei.WakRen(k);
      rec.ResUmaRen[i] = sei.UmaRen(k);
      rec.ResUmaFuk3[i] = sei.UmaFuk3(k);
      rec.ResWakHaito[i] = sei.WakHaito(k);
      rec.ResUmaHaito[i] = sei.UmaHaito(k);
      rec.ResUmaFuk3Haito[i] = sei.UmaFuk3Haito(k);
    }
    for (int k = 1; k <= 6; ++k) {
      const std::size_t i = static_cast<std::size_t>(k) - 1;
      rec.ResWideRen[i] = sei.WideRen(k);
      rec.ResWideHaito[i] = sei.WideHaito(k);
      rec.ResUmaTan[i] = sei.UmaTan(k);
      rec.ResUmaTanHaito[i] = sei.UmaTanHaito(k);
    }
  }
}

void BatchRunner::RunBatchFromPat(BatchModel model, const std::vector<BatchMeeting>& meetings, Progress* progress) {
  table_.Clear();
  const int meetingCount = static_cast<int>(meetings.size());
  if (progress) {
    progress->Open();
    // Twelve steps per meeting: the value after race r of meeting m is (m - 1) × 12 + r, so
    // meeting 2, race 5 shows 17.
    progress->SetMaximum(meetingCount * 12);
    progress->SetLabel("処理中");
  }
  // Fullness is checked between meetings; within a meeting, RecordRace itself stops appending once
  // the table is full.
  for (int m = 1; m <= meetingCount && !table_.Full(); ++m) {
    const BatchMeeting& meeting = meetings[static_cast<std::size_t>(m) - 1];
    for (int r = 1; r <= 12; ++r) {
      // The live key is the meeting prefix plus the race digit, so "52" with race 10 gives "52A".
      const std::string key = meeting.KeyPrefix + RaceDigit(r);
      PrepareRaceReaders(model);
      LoadLive(key);
      if (race_.WakLoaded) RecordRace(r, meeting.DayGroup);
      if (progress) progress->SetValue((m - 1) * 12 + r);
    }
  }
  if (progress) progress->Close();
}

void BatchRunner::RunBatchFromUnpackedArchive(BatchModel model) {
  table_.Clear();
  // Files held in memory, when HoldUnpackedFiles was called, are used instead of the unpack folder
  // on disk; without a .wak file there is no day to run.
  const std::string prefix = unpacked_ ? ArchiveKeyPrefix(*unpacked_) : ArchiveKeyPrefix(folders_.SaveDir + "Tmp/");
  if (prefix.empty()) return;
  // Points the readers at the memory folder for this archive's races, or at null so that they read
  // the disk; it is reset to null after the loop.
  race_.Files = unpacked_.get();
  for (int r = 1; r <= 12 && !table_.Full(); ++r) {
    PrepareRaceReaders(model);
    LoadSaved(prefix + TwoDigitRace(r));
    if (!race_.WakLoaded) continue;
    const std::size_t before = table_.Records.size();
    // Archive records take day mark "1", so ScoreBatch opens a new venue group at each change of
    // venue.
    RecordRace(r, "1");
    if (raceHook_) {
      // The hook gets the model only when this call appended a record and that record was
      // predicted.
      const bool predicted = table_.Records.size() > before && table_.Records.back().Predicted;
      raceHook_(race_, predicted ? model_.get() : nullptr);
    }
  }
  race_.Files = nullptr;
}

MemoryFolder& BatchRunner::HoldUnpackedFiles() {
  // Created on first use and kept, so later archives reuse the same memory folder rooted at the
  // unpack folder's path.
  if (!unpacked_) unpacked_ = std::make_unique<MemoryFolder>(folders_.SaveDir + "Tmp/");
  unpacked_->Clear();
  return *unpacked_;
}

}  // namespace tw
