#pragma once
// One snapshot of a race's odds files as the odds folder held them at one moment.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// A file of the snapshot, named as in the odds folder ("Zo-52B.jra", "Uo-52B.jra", ...), with
// its whole content.
struct SnapshotFile {
  std::string name;
  std::string bytes;
  bool operator==(const SnapshotFile&) const = default;
};

// Which snapshot: the day and race it belongs to and the odds time its files carry.
struct SnapshotHead {
  std::int64_t id = 0;          // the store's number for it; 0 before it is stored
  std::string day;              // "YYYYMMDD", the race's date as its files give it
  std::string raceKey;          // the live race key ("52B")
  std::string oddsTime;         // "HH:MM", the odds time of its files (the win-odds file's)
  std::int64_t capturedAt = 0;  // seconds since the epoch when it was captured
  bool operator==(const SnapshotHead&) const = default;
};

struct OddsSnapshot {
  SnapshotHead head;
  std::vector<SnapshotFile> files;  // in name order
};

}  // namespace tw
