#pragma once
// PAT files come from Windows, where names ignore case: find a file by name ignoring ASCII case.
#include <optional>
#include <string>

namespace tw {

// The path itself when a regular file exists there; otherwise the one regular file in the same
// folder whose name equals the wanted name ignoring ASCII case (the first in name order when
// several do); nothing when there is none.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

}  // namespace tw
