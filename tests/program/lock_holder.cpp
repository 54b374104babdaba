// A separate process for the single-instance tests: runs start-up on the program folder given as
// argument 1 with scripted platform fakes, prints "started" or "refused" plus the messages shown,
// then, when started, waits for a line on stdin and runs the end of the process.
#include <iostream>
#include <string>

#include "platform/fake/fake_platform.h"
#include "program/startup.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  tw::FakePlatform platform;
  tw::AppState state;
  state.programFolder = argv[1];
  tw::AppServices services{platform.dialogs, platform.clock, platform.help, {}, {}, {}};
  const tw::StartResult result = tw::Main(state, services);
  for (const auto& m : platform.dialogs.messages) std::cout << "message:" << m.text << "\n";
  if (result != tw::StartResult::Running) {
    std::cout << "refused" << std::endl;
    return 3;
  }
  std::cout << "started" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  tw::EndProcess(state, services);
  std::cout << "ended" << std::endl;
  return 0;
}
