#pragma once
// The PAT software driver family: one driver per PAT version, chosen by PatType.
#include <functional>
#include <memory>

namespace tw {

class PatDriver {
 public:
  virtual ~PatDriver() = default;
  // Starts the PAT software; GetYoko 1 also logs in and fetches the voting outline when due.
  virtual void Pat_Start(int GetYoko) = 0;
  // Closes the PAT software.
  virtual void Pat_Close() = 0;
};

// Makers of the three drivers: PAT50 (PatType 0), PAT98 (1), PAT95 (2). A maker left empty
// means that driver is not available.
struct PatDriverMakers {
  std::function<std::unique_ptr<PatDriver>()> pat50;
  std::function<std::unique_ptr<PatDriver>()> pat98;
  std::function<std::unique_ptr<PatDriver>()> pat95;
};

// The driver for PatType, or none for any other value (or a missing maker).
std::unique_ptr<PatDriver> CreatePatDriver(const PatDriverMakers& makers, int patType);

}  // namespace tw
