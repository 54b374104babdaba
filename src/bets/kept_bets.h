#pragma once
// The bet list kept in the program folder while it is not saved, so that a crash or a power cut
// loses no bet: written whole (temporary file, flushed, renamed over) whenever the list changes,
// removed when the list becomes empty and at a normal end. The start that follows a run which did
// not end normally offers it back once. It holds the nine columns and marks of each row, nothing else.
#include <filesystem>
#include <string>

#include "bets/bet_list.h"

namespace tw {

class Dialogs;

inline constexpr const char* kKeptBetsFileName = "unsaved-bets.json";

// The question at start-up for n kept bets.
std::string KeptBetsQuestion(std::size_t count);
inline constexpr const char* kKeptBetsUnreadableMessage = "前回の保存していない買目を読めませんでした。\n";

class KeptBets {
 public:
  // folder: the program folder; an empty path keeps nothing.
  explicit KeptBets(std::filesystem::path folder);

  std::filesystem::path File() const;
  bool Keeping() const { return keeping_; }

  // At start: a list kept by an earlier run is offered back once (KeptBetsQuestion): Yes appends its
  // rows to list and returns true, No discards it. An unreadable file is reported and removed, and
  // so are temporary files a write cut short left. From then on Keep writes.
  bool Start(BetList& list, Dialogs& dialogs);

  // The list changed: it is written whole, or the file is removed when the list is empty. Nothing
  // before Start. Returns an empty text, or why the list could not be kept.
  std::string Keep(const BetList& list);

  // A normal end: the kept list is removed and keeping stops.
  void End();

 private:
  std::filesystem::path folder_;
  bool keeping_ = false;
};

}  // namespace tw
