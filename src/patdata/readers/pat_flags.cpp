#include "patdata/readers/pat_flags.h"

#include <limits>

#include "base/text/numbers.h"

namespace tw {

int RunnerCountOf(const std::string& tosu) {
  const long long v = IntegerValue(tosu);  // 0 for a text that is not a number
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace tw
