#pragma once
// A saved day keeps its odds history: beside each archive that saving writes (venue + yyyymmdd +
// ".lzh"), a small database of its own ("東京19991024.lzh.history.sqlite") holds the snapshots of
// that venue's races of that day, in the store's own form, so OddsHistory opens it like the main
// one. The archive itself is not changed: it opens and loads as it always did.
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

class OddsHistory;

// The history file beside an archive.
std::filesystem::path HistoryBesideArchive(const std::filesystem::path& archive);

// For each archive whose name gives a venue and a day with snapshots in history, writes the
// history beside it (replacing an older one). Returns the files written; a file that cannot be
// written is left out and its reason added to errors.
std::vector<std::filesystem::path> KeepHistoryBesideArchives(OddsHistory& history,
                                                             const std::vector<std::filesystem::path>& archives,
                                                             std::vector<std::string>& errors);

}  // namespace tw
