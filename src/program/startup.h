#pragma once
// Start-up and end of the process.
#include "program/app_state.h"

namespace tw {

inline constexpr const char* kAlreadyRunningMessage = "実行されています";
// Shown, with the reason, when no lock can guard the program folder: the program does not start,
// since a second copy could not be kept out.
inline constexpr const char* kLockUnavailableMessage =
    "プログラムフォルダのロックを取得できないため、起動できません。\n"
    "フォルダの書き込み権限と空き容量を確かめてください。\n";

enum class StartResult { Running, AlreadyRunning, LockUnavailable };

// The start-up routine: refuses a second instance (message, then AlreadyRunning with nothing
// read or written) and a start whose folder no lock can guard (message, LockUnavailable), creates Txt/, reads the
// settings, builds the title, version, status panels and race-number selector, shows the main window, loads the
// meetings and starts the PAT software when Kido is 1. state.programFolder must be set.
StartResult Main(AppState& state, AppServices& services);

// First start: the settings file is missing and a demo day is at hand. Asks whether to open the demo
// day; on Yes the program folder is prepared as `tarnwick-cli demo-home` does (a copy of the day in
// pat/, settings that read it), a failure shown as a warning. True when the folder was prepared.
// Called by Main with the instance lock held, before the settings are read.
inline constexpr const char* kOpenDemoDayQuestion =
    "設定ファイルがまだありません（初めての起動です）。\n"
    "付属のデモ開催日を開きますか？\n\n"
    "「はい」: デモのオッズファイルをプログラムフォルダの pat に写し、設定をそこに向けます。\n"
    "「いいえ」: 空の設定で始めます（設定はメニューの「設定」で変えられます）。";
inline constexpr const char* kDemoDayFailedMessage = "デモ開催日を用意できませんでした。\n";
bool OfferDemoDay(AppState& state, AppServices& services);

// Stores the main window's position when it is in its normal state (0 or less stored as 0,
// clamped into 16 bits); a minimised or maximised window keeps the stored position.
void StoreMainWindowPosition(AppState& state);

// The end of the process (the main window's query-unload): position, settings file (a failed
// write is shown as a warning), help file closed, PAT software closed when PatEnd is 1. The
// caller then ends the process. Returns the result of writing the settings file.
SettingsWriteResult EndProcess(AppState& state, AppServices& services);

}  // namespace tw
