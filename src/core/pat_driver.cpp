/*
 * Maps PatType 0, 1 and 2 to the pat50, pat98 and pat95 makers; any other type or an empty maker
 * yields nullptr.
 */
#include "core/pat_driver.h"

namespace tw {

std::unique_ptr<PatDriver> CreatePatDriver(const PatDriverMakers& makers, int patType) {
  const std::function<std::unique_ptr<PatDriver>()>* maker = nullptr;
  switch (patType) {
    case 0: maker = &makers.pat50; break;
    case 1: maker = &makers.pat98; break;
    case 2: maker = &makers.pat95; break;
    default: return nullptr;
  }
  return *maker ? (*maker)() : nullptr;
}

}  // namespace tw
