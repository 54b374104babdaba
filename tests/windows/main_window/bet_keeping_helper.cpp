// A separate process for the keeping tests: runs frmMain headless on the program folder given as
// argument 1, starts keeping the bet list, then adds argument 2 bets one at a time (the amount
// box on argument 3 yen), printing "kept N" after each, and waits on stdin until it is killed.
#include <iostream>
#include <string>

#include "kept_bets_rows.h"
#include "platform/fake/fake_platform.h"
#include "windows/main_window/main_window_model.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  tw::FakePlatform platform;
  tw::AppState state;
  state.programFolder = argv[1];
  state.settings.Money = argv[3];
  tw::AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
  tw::MainWindowServices more{platform.beeper, platform.progress, platform.archiver, platform.shell};
  tw::MainWindowModel frm(state, services, more);
  frm.StartKeepingBets();
  if (!platform.dialogs.messages.empty()) return 3;  // a fresh folder asks nothing
  const int count = std::stoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    frm.Bets().AddBet(tw::kKeptRace, tw::kWin, tw::KeptHorse(i), "", "", "2.0");
    frm.UpdateBetTotals();
    std::cout << "kept " << i + 1 << std::endl;
  }
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
