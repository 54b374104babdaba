/*
 * Holds one folder's files in memory as a sorted map from name to bytes. Find turns a path under
 * the folder into held bytes, like the disk search that ignores ASCII case.
 */
#include "patdata/readers/memory_folder.h"

namespace tw {
namespace {

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void MemoryFolder::Add(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

std::vector<std::string> MemoryFolder::Names() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [name, bytes] : files_) names.push_back(name);
  return names;
}

const std::string* MemoryFolder::Find(const std::string& path) const {
  // The path must start with the folder and add at least one character.
  if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0) return nullptr;
  const std::string name = path.substr(folder_.size());
  // A further '/' would name something in a subfolder, and none is ever held.
  if (name.find('/') != std::string::npos) return nullptr;
  if (const auto it = files_.find(name); it != files_.end()) return &it->second;
  // The map goes in name order, so the first match ignoring case is the lowest name.
  for (const auto& [held, bytes] : files_)
    if (EqualIgnoringAsciiCase(held, name)) return &bytes;
  return nullptr;
}

}  // namespace tw
