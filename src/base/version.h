#pragma once
#include <string>

namespace tw {

constexpr int kVersionMajor = 5;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 6;

// major "." minor "." revision, each without leading zeros.
inline std::string VersionText() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision);
}

}  // namespace tw
