#pragma once
// The PAT software driver family: one driver per PAT version, chosen by PatType.
#include <functional>
#include <memory>
#include <string>

namespace tw {

// How the PAT software is started: plainly (on a race day morning it fetches the voting outline
// when it is due), at the program's start (logs in and fetches the outline when due), or to fetch
// the voting outline from 9:00 or from 7:00.
enum class PatStart { Plain = 0, AtProgramStart = 1, VotingOutlineAt9 = 2, VotingOutlineAt7 = 3 };

class PatDriver {
 public:
  virtual ~PatDriver() = default;
  virtual void StartPat(PatStart mode) = 0;
  // Closes the PAT software.
  virtual void ClosePat() = 0;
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

// What the main window asks of the PAT software: start it, start it and fetch the voting outline
// from 9:00 or from 7:00, or close it.
enum class PatRequest { Start, FetchVotingOutlineAt9, FetchVotingOutlineAt7, Close };

// Runs a request on the driver of PatType; nothing happens for a PatType without a driver.
void ControlPat(const PatDriverMakers& makers, int patType, PatRequest request);

}  // namespace tw
