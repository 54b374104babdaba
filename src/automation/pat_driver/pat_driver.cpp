/*
 * Maps a PatType number to one of three driver makers and runs start or close requests on the
 * driver it makes. CreatePatDriver and HasPatDriver share the same 0, 1, 2 mapping, so the two
 * must change together. ControlPat makes a fresh driver for each request and destroys it when the
 * call returns.
 */
#include "automation/pat_driver/pat_driver.h"

namespace tw {

std::unique_ptr<PatDriver> CreatePatDriver(const PatDriverMakers& makers, int patType) {
  // Points at the chosen maker instead of copying the std::function; a PatType outside 0 to 2
  // returns before the pointer is dereferenced.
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
  // An empty std::function converts to false, so a missing maker yields no driver rather than a
  // throw of std::bad_function_call.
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

void ControlPat(const PatDriverMakers& makers, int patType, PatRequest request) {
  std::unique_ptr<PatDriver> driver = CreatePatDriver(makers, patType);
  if (!driver) return;
  // Each request becomes exactly one driver call; PatStart::AtProgramStart is never sent from
  // here.
  switch (request) {
    case PatRequest::Start:
      driver->StartPat(PatStart::Plain);
      break;
    case PatRequest::FetchVotingOutlineAt9:
      driver->StartPat(PatStart::VotingOutlineAt9);
      break;
    case PatRequest::FetchVotingOutlineAt7:
      driver->StartPat(PatStart::VotingOutlineAt7);
      break;
    case PatRequest::Close:
      driver->ClosePat();
      break;
  }
}

}  // namespace tw
