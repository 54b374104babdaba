#include "automation/pat_driver/pat_driver.h"

namespace tw {

std::unique_ptr<PatDriver> CreatePatDriver(const PatDriverMakers& makers, int patType) {
  const std::function<std::unique_ptr<PatDriver>()>* maker = nullptr;
  switch (patType) {
    case 0:
      maker = &makers.pat50;
      break;
    case 1:
      maker = &makers.pat98;
      break;
    case 2:
      maker = &makers.pat95;
      break;
    default:
      return nullptr;
  }
  return *maker ? (*maker)() : nullptr;
}

bool HasPatDriver(const PatDriverMakers& makers, int patType) {
  switch (patType) {
    case 0:
      return static_cast<bool>(makers.pat50);
    case 1:
      return static_cast<bool>(makers.pat98);
    case 2:
      return static_cast<bool>(makers.pat95);
    default:
      return false;
  }
}

void ControlPat(const PatDriverMakers& makers, int patType, int action) {
  if (action < 0 || action > 3) return;
  std::unique_ptr<PatDriver> driver = CreatePatDriver(makers, patType);
  if (!driver) return;
  switch (action) {
    case 0:
      driver->Pat_Start(0);
      break;
    case 1:
      driver->Pat_Start(2);
      break;
    case 2:
      driver->Pat_Start(3);
      break;
    default:
      driver->Pat_Close();
      break;
  }
}

int PatActionOf(const std::string& commandId) {
  if (commandId == "Toolbar2(1)" || commandId == "Menu_O1(1)") return 0;
  if (commandId == "Menu_O1(4)") return 1;
  if (commandId == "Menu_O1(5)") return 2;
  if (commandId == "Toolbar2(2)" || commandId == "Menu_O1(2)") return 3;
  return -1;
}

}  // namespace tw
