#pragma once
// The program's shared files (help pages, the demo day) when installed: PREFIX/share/tarnwick/,
// found from the running program's own place (PREFIX/bin/), so an installed copy can be moved.
#include <filesystem>
#include <string_view>

namespace tw {

// PREFIX/share/tarnwick for a program file in PREFIX/bin/.
std::filesystem::path SharedFilesFolder(const std::filesystem::path& programFile);

// PREFIX/share/tarnwick/<name> when that folder exists beside the program file, else fallback
// (the source tree, for programs run from the build folder) when that exists, else empty.
std::filesystem::path FindSharedFolder(const std::filesystem::path& programFile, std::string_view name,
                                       const std::filesystem::path& fallback);

// The file of the running program (/proc/self/exe, links resolved); empty when unknown.
std::filesystem::path RunningProgramFile();

}  // namespace tw
