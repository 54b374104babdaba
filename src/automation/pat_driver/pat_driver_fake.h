#pragma once
// A PAT driver for tests: records "<name>.StartPat(<mode>)" and "<name>.ClosePat" in a
// shared log, so a test sees which driver was made and what it was asked.
#include <memory>
#include <string>
#include <vector>

#include "automation/pat_driver/pat_driver.h"

namespace tw {

struct FakePatDriverLog {
  std::vector<std::string> calls;
};

class FakePatDriver : public PatDriver {
 public:
  FakePatDriver(std::string name, std::shared_ptr<FakePatDriverLog> log)
      : name_(std::move(name)), log_(std::move(log)) {}
  void StartPat(PatStart mode) override {
    static const char* const kModes[] = {"Plain", "AtProgramStart", "VotingOutlineAt9", "VotingOutlineAt7"};
    log_->calls.push_back(name_ + ".StartPat(" + kModes[static_cast<int>(mode)] + ")");
  }
  void ClosePat() override { log_->calls.push_back(name_ + ".ClosePat"); }

 private:
  std::string name_;
  std::shared_ptr<FakePatDriverLog> log_;
};

// Makers of three fake drivers named "PAT50", "PAT98" and "PAT95" writing into log.
inline PatDriverMakers FakePatDriverMakers(const std::shared_ptr<FakePatDriverLog>& log) {
  PatDriverMakers makers;
  makers.pat50 = [log] { return std::make_unique<FakePatDriver>("PAT50", log); };
  makers.pat98 = [log] { return std::make_unique<FakePatDriver>("PAT98", log); };
  makers.pat95 = [log] { return std::make_unique<FakePatDriver>("PAT95", log); };
  return makers;
}

}  // namespace tw
