/*
 * Keeps the unsaved bet list in a JSON file in the program folder across crashes. Start must come
 * first: it clears leftover temporary files, offers any kept list back through a dialog and turns
 * keeping on. Keep then rewrites or removes the file on each change, and End removes it and turns
 * keeping off. The keeping_ flag they share makes Keep and End do nothing before Start or after
 * End.
 */
#include "bets/kept_bets.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/files/durable_file.h"
#include "bets/bet_json.h"
#include "platform/dialogs.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".tarnwick-kept-";

// Temporary files of writes that a kill or a power cut stopped before the rename.
void RemoveTemporaries(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> stale;
  // Only names beginning with the temporary prefix are taken. They are gathered first so that
  // nothing is removed while the directory is being iterated, and any listing error just ends the
  // scan.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(kTemporaryPrefix, 0) == 0) stale.push_back(it->path());
  for (const fs::path& file : stale) fs::remove(file, ec);
}

}  // namespace

std::string KeptBetsQuestion(std::size_t count) {
  return "前回は保存していない買目 " + std::to_string(count) +
         " 件を残したまま終了しました（異常終了または停電）。\n買目リストに戻しますか？\n\n"
         "「はい」: 買目リストに戻します。\n「いいえ」: 破棄します。";
}

KeptBets::KeptBets(fs::path folder) : folder_(std::move(folder)) {}

fs::path KeptBets::File() const { return folder_.empty() ? fs::path() : folder_ / kKeptBetsFileName; }

bool KeptBets::Start(BetList& list, Dialogs& dialogs) {
  if (folder_.empty()) return false;
  // Keeping starts before the file is examined, so later changes are kept even when no earlier
  // list exists, it is unreadable or it is refused.
  keeping_ = true;
  RemoveTemporaries(folder_);
  const fs::path file = File();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return false;
  BetList kept;
  try {
    kept = ReadBetListJsonFile(file.string());
  } catch (const BetJsonError& e) {
    dialogs.ShowMessage(kKeptBetsUnreadableMessage + file.string() + "\n" + e.what(), "", MessageIcon::Warning,
                        MessageButtons::Ok);
    fs::remove(file, ec);
    return false;
  }
  if (kept.Empty() || dialogs.ShowMessage(KeptBetsQuestion(kept.Size()), "", MessageIcon::Question,
                                          MessageButtons::YesNo) != MessageResult::Yes) {
    fs::remove(file, ec);
    return false;
  }
  for (const BetRow& row : kept.Rows()) list.Append(row);
  return true;
}

std::string KeptBets::Keep(const BetList& list) {
  if (!keeping_) return {};
  const fs::path file = File();
  std::error_code ec;
  if (list.Empty()) {
    fs::remove(file, ec);
    return ec ? ec.message() : std::string();
  }
  fs::path temporary;
  int error = WriteTemporaryFile(folder_, kTemporaryPrefix, BetListJson(list), 0600, temporary);
  if (error == 0) error = ReplaceWithTemporary(temporary, file);
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

void KeptBets::End() {
  if (!keeping_) return;
  keeping_ = false;
  std::error_code ec;
  fs::remove(File(), ec);
}

}  // namespace tw
