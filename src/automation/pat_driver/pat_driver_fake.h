#pragma once
// A PAT driver for tests: records "<name>.Pat_Start(<GetYoko>)" and "<name>.Pat_Close" in a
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
  void Pat_Start(int GetYoko) override { log_->calls.push_back(name_ + ".Pat_Start(" + std::to_string(GetYoko) + ")"); }
  void Pat_Close() override { log_->calls.push_back(name_ + ".Pat_Close"); }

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
