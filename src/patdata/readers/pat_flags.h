#pragma once
// The read-OK flags of the seven kinds of PAT file and the runner count of the loaded race.
// Every load sets its kind's flag; the race card, win-odds and trio loads also set RunnerCount.

#include <string>

namespace tw {

class MemoryFolder;

struct PatFlags {
  bool DenLoaded = false;
  bool TkgLoaded = false;
  bool WakLoaded = false;
  bool UmaLoaded = false;
  bool TanLoaded = false;
  bool Fuk3Loaded = false;
  bool SeiLoaded = false;
  int RunnerCount = 0;
  // Where the loads read their files: the disk, or these files when set (an archive unpacked
  // into memory). Not owned.
  const MemoryFolder* Files = nullptr;
};

// The runner count a Tosu text stands for: its integer value, 0 when it is not a number.
int RunnerCountOf(const std::string& tosu);

}  // namespace tw
