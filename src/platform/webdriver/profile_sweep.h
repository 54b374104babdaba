#pragma once
// The browsers' temporary profiles: each browser gets a new folder "tarnwick-browser-XXXXXX"
// directly under a profile root, which stays while its browser runs and goes once it has ended. A
// window left to the user may outlive the program that opened it, so its profile is removed by
// whichever sweep first finds its browser ended: the program's own (at each browser it opens and at
// its end) or the one of its next start.
#include <chrono>
#include <filesystem>
#include <vector>

namespace tw {

// How long a profile folder that no running process names is still taken to be one whose browser
// is only starting (another copy of the program may be starting one on it just now).
inline constexpr std::chrono::minutes kProfileStartGrace{2};

// A new private folder (mode 0700) for one browser's profile under root; empty on failure.
std::filesystem::path MakeProfileFolder(const std::filesystem::path& root);

// Removes the profiles directly under root whose browser has ended. A profile is
// an entry named as MakeProfileFolder names them that is a folder (a link is never followed) owned
// by this user. Its browser runs while some process's command line gives it as
// "--user-data-dir=" (by any path to it). A profile changed within kProfileStartGrace is kept,
// unless it is one of `started`: profiles whose browser has been seen running, so it cannot be
// starting any more. Nothing is removed when the running processes cannot be looked at.
void SweepProfiles(const std::filesystem::path& root, const std::vector<std::filesystem::path>& started);

}  // namespace tw
