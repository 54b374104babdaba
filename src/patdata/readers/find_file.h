#pragma once
// PAT files come from Windows, where names ignore case: find a file by name ignoring ASCII case.
#include <optional>
#include <string>

namespace tw {

// The path itself when a regular file exists there; otherwise the one regular file in the same
// folder whose name equals the wanted name ignoring ASCII case (the first in name order when
// several do); nothing when there is none.
//
// The names of a folder come from one listing, kept while the folder (the same folder, not one
// put in its place) keeps its modification time. The kept listing is believed when the folder was
// last changed well before the listing was made (two seconds, the coarsest time stamps of the file
// systems PAT folders live on): then any later change moves the time stamp. Otherwise a name it
// lacks lists the folder again and a name it holds is looked at (stat) before it is given, so a
// file added or renamed in the same clock tick as the listing is still found.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

// Drops the kept listing of the folder of path: the next search lists it again. For a caller
// whose file, found through the listing, was gone when opened.
void ForgetFolderListing(const std::string& path);

}  // namespace tw
