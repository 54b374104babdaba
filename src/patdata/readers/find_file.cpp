#include "patdata/readers/find_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tw {
namespace {

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return std::nullopt;
  const fs::path wanted(path);
  if (fs::is_regular_file(wanted, ec)) return path;
  const std::string name = wanted.filename().string();
  if (name.empty()) return std::nullopt;
  fs::path folder = wanted.parent_path();
  if (folder.empty()) folder = ".";
  std::vector<std::string> matches;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string candidate = it->path().filename().string();
    if (EqualIgnoringAsciiCase(candidate, name) && fs::is_regular_file(it->path(), ec)) matches.push_back(candidate);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  return (folder / matches.front()).string();
}

}  // namespace tw
