#pragma once
// The PAT software driver family: one driver per PAT version, chosen by PatType.
#include <functional>
#include <memory>
#include <string>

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

// Whether CreatePatDriver would make a driver for PatType.
bool HasPatDriver(const PatDriverMakers& makers, int patType);

// The main window's requests: action 0 starts the PAT software (Pat_Start(0)), 1 starts it and
// fetches the voting outline from 9:00 (Pat_Start(2)), 2 the same from 7:00 (Pat_Start(3)), 3 closes
// it (Pat_Close). Nothing happens for another action or PatType.
void ControlPat(const PatDriverMakers& makers, int patType, int action);

// The main window's command ids of those requests and their actions: "Toolbar2(1)"/"Menu_O1(1)" 0,
// "Menu_O1(4)" 1, "Menu_O1(5)" 2, "Toolbar2(2)"/"Menu_O1(2)" 3; -1 for any other id.
int PatActionOf(const std::string& commandId);

}  // namespace tw
