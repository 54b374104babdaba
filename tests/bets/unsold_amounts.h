#pragma once
// Amount texts that no bet file may hold, for the desktop's 保存 and tarnwick-cli betfile alike.
#include <string>
#include <vector>

namespace tw {

inline const std::vector<std::string> kUnsoldAmounts = {"10",      "",      "0",    "150",   "2550", "99950",
                                                        "1000000", "1,000", "-100", "100.0", "abc",  "1e3"};

}  // namespace tw
