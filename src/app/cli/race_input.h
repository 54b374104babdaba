#pragma once
// The race a command reads: the options that name it (--key, --odds-dir, --saved, --save-dir,
// --pat-type) and the loading that `race` and the commands built on it share.
#include <string>

#include "patdata/readers/race.h"

namespace CLI {
class App;
}

namespace tw::cli {

struct RaceInput {
  std::string oddsDir;
  std::string saveDir;
  std::string key;
  bool saved = false;
  int patType = 0;
};

// Declares the five options on the command, bound to input.
void AddRaceInputOptions(CLI::App& app, RaceInput& input);

// Loads the race into fresh readers as the race selector does. A missing --odds-dir (or --save-dir
// with --saved) is a UsageError; a folder that does not exist, or a key none of whose files was
// read, is a failure (std::runtime_error) with a one-line message.
void LoadRaceInput(const RaceInput& input, RaceState& race);

}  // namespace tw::cli
