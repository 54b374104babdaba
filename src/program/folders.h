#pragma once
// Folder utilities: trailing separators, path roots, creating a folder path and choosing a folder.
#include <string>

#include "platform/dialogs.h"

namespace tw {

// The separator this platform's folders end in.
constexpr char kPathSeparator = '/';

// Removes trailing blanks; unless the text then ends in "/" or "\", appends "/".
void EnsureTrailingSeparator(std::string& path);

// The root of a path, in lower case: "/" for an absolute path, 'd:\' for 'D:\x', 'e:\' for 'E',
// '\\srv\share\' for a network path. False when the path has no root it understands.
bool PathRoot(const std::string& path, std::string& root);

// True when the path exists and is a folder (symbolic links followed).
bool FolderExists(const std::string& path);

// Creates every missing level of the path (relative paths from the current folder). A level that
// cannot be created is skipped. Always true.
bool CreateFolderPath(const std::string& path);

// The default prompt of the folder browser.
inline constexpr const char* kBrowseForFolderPrompt = "フォルダを選択して下さい。";

// Lets the user choose a folder; the result ends in a separator, or is empty on cancel.
std::string BrowseForFolder(Dialogs& dialogs, const std::string& prompt, const std::string& startFolder);

}  // namespace tw
