/*
 * Checks the recording fakes for the platform services. Each fake logs every call, with its
 * arguments, in public fields that the test reads afterwards. Dialogs, shell, archiver and window
 * fakes answer from queues the test fills beforehand, and fall back to fixed defaults once a queue
 * is empty. The clock fake jumps time forward on Pause instead of waiting. The window fake keeps
 * titled windows and searches the newest first.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace tw {
namespace {

TEST(FakeDialogs, RecordsMessagesAndAnswersDefaultsWhenNothingQueued) {
  FakeDialogs dialogs;
  // With nothing queued, a message answers with the affirmative button of its set: Ok here, Yes
  // for YesNo and, as the next test shows, Ok for OkCancel.
  EXPECT_EQ(dialogs.ShowMessage("実行されています", "", MessageIcon::None, MessageButtons::Ok), MessageResult::Ok);
  EXPECT_EQ(dialogs.ShowMessage("消しますか", "確認", MessageIcon::Question, MessageButtons::YesNo),
            MessageResult::Yes);
  // The choosers answer an empty string when no answer is queued.
  EXPECT_EQ(dialogs.ChooseFolder("フォルダ", "/tmp"), "");
  EXPECT_EQ(dialogs.ChooseOpenFile("開く", "/srv", "LZH (*.lzh)"), "");
  // Every message is logged, default-answered ones included, so the second entry carries the YesNo
  // call's title, icon and buttons.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].title, "確認");
  EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Question);
  EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{"実行されています", "消しますか"}));
  ASSERT_EQ(dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs.folderRequests[0].title, "フォルダ");
  EXPECT_EQ(dialogs.folderRequests[0].startFolder, "/tmp");
  ASSERT_EQ(dialogs.openFileRequests.size(), 1u);
  EXPECT_EQ(dialogs.openFileRequests[0].filter, "LZH (*.lzh)");
}

TEST(FakeDialogs, AnswersQueuedValuesInOrderThenDefaults) {
  FakeDialogs dialogs;
  // Each queue is consumed front first, one answer per call, and each kind of call has its own
  // queue.
  dialogs.messageAnswers = {MessageResult::No, MessageResult::Cancel};
  dialogs.folderAnswers = {"/a", "/b"};
  dialogs.openFileAnswers = {"/x.lzh"};
  EXPECT_EQ(dialogs.ShowMessage("q", "", MessageIcon::Question, MessageButtons::YesNo), MessageResult::No);
  EXPECT_EQ(dialogs.ShowMessage("q", "", MessageIcon::Question, MessageButtons::OkCancel), MessageResult::Cancel);
  EXPECT_EQ(dialogs.ShowMessage("q", "", MessageIcon::Question, MessageButtons::OkCancel), MessageResult::Ok);
  EXPECT_EQ(dialogs.ChooseFolder("", ""), "/a");
  EXPECT_EQ(dialogs.ChooseFolder("", ""), "/b");
  EXPECT_EQ(dialogs.ChooseFolder("", ""), "");
  EXPECT_EQ(dialogs.ChooseOpenFile("", "", ""), "/x.lzh");
  EXPECT_EQ(dialogs.ChooseOpenFile("", "", ""), "");
}

TEST(FakeClock, PauseAdvancesAtOnceAndProcessesEvents) {
  FakeClock clock;
  clock.Set(2024, 5, 12, 9, 0, 0);
  int events = 0;
  clock.onProcessEvents = [&] { ++events; };
  // Pause adds its milliseconds to the fake time at once, logs them, and runs ProcessEvents once.
  // Two pauses plus one explicit call make three event passes, each firing the hook, and 500 +
  // 1500 gives 2000 ms.
  const auto start = clock.Now();
  clock.Pause(500);
  clock.Pause(1500);
  clock.ProcessEvents();
  EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(clock.pauses, (std::vector<int>{500, 1500}));
  EXPECT_EQ(clock.TotalPausedMilliseconds(), 2000);
  EXPECT_EQ(clock.processEventsCount, 3);
  EXPECT_EQ(events, 3);
  // At builds a time point without setting the clock; the same hour one day apart differs by
  // exactly 24 hours.
  EXPECT_EQ(FakeClock::At(2024, 5, 12, 9) - FakeClock::At(2024, 5, 11, 9), std::chrono::hours(24));
}

TEST(FakeProgress, KeepsStateAndCallOrder) {
  FakeProgress progress;
  progress.Open();
  progress.SetLabel("処理中");
  progress.SetMaximum(12);
  progress.SetValue(3);
  progress.SetValue(12);
  progress.Close();
  EXPECT_EQ(progress.calls,
            (std::vector<std::string>{"Open", "Label:処理中", "Maximum:12", "Value:3", "Value:12", "Close"}));
  EXPECT_FALSE(progress.isOpen);
  EXPECT_EQ(progress.maximum, 12);
  EXPECT_EQ(progress.values, (std::vector<int>{3, 12}));
  // Reopening resets the value to 0 and the maximum to 100, although the last maximum set was 12.
  progress.Open();
  EXPECT_TRUE(progress.isOpen);
  EXPECT_EQ(progress.value, 0);
  EXPECT_EQ(progress.maximum, 100);
}

TEST(FakeShell, RecordsRequestsAndAnswersQueuedThenTrue) {
  FakeShell shell;
  // The first OpenUrl takes the queued false; later calls, and OpenInTextEditor, answer true once
  // nothing is queued.
  shell.openUrlAnswers = {false};
  EXPECT_FALSE(shell.OpenUrl("https://www.jra.go.jp/"));
  EXPECT_TRUE(shell.OpenUrl("mailto:x@example.com"));
  EXPECT_TRUE(shell.OpenInTextEditor("/tmp/a.txt"));
  // StartProgram reads its own queue, so the openUrl answers have no effect on it.
  shell.startProgramAnswers = {false};
  EXPECT_FALSE(shell.StartProgram("/pat/PAT.exe", {"-x"}, WindowState::Minimized));
  EXPECT_EQ(shell.openedUrls, (std::vector<std::string>{"https://www.jra.go.jp/", "mailto:x@example.com"}));
  EXPECT_EQ(shell.editedFiles, (std::vector<std::string>{"/tmp/a.txt"}));
  ASSERT_EQ(shell.startedPrograms.size(), 1u);
  EXPECT_EQ(shell.startedPrograms[0].program, "/pat/PAT.exe");
  EXPECT_EQ(shell.startedPrograms[0].arguments, (std::vector<std::string>{"-x"}));
  EXPECT_EQ(shell.startedPrograms[0].state, WindowState::Minimized);
}

TEST(FakeShell, WineAnswersAsScripted) {
  FakeShell shell;
  EXPECT_TRUE(shell.CanRunWindowsPrograms());
  // wineInstalled starts true, and CanRunWindowsPrograms simply reports it.
  shell.wineInstalled = false;
  EXPECT_FALSE(shell.CanRunWindowsPrograms());
}

TEST(FakeWindowService, FindsExactTitlesTopmostFirstAndActivates) {
  FakeWindowService windows;
  const WindowHandle a = windows.AddWindow("ふぇんうぃ９５");
  // b is added with the flag set, and Activate on b fails further down.
  const WindowHandle b = windows.AddWindow("Quillet for Excel", true);
  const WindowHandle c = windows.AddWindow("ふぇんうぃ９５");
  // Two windows share this title; the one added later, c, is found first.
  EXPECT_EQ(windows.FindWindow("ふぇんうぃ９５"), c);
  // Titles must match exactly: a trailing space finds nothing, and the answer is handle 0.
  EXPECT_EQ(windows.FindWindow("ふぇんうぃ９５ "), 0u);
  // The hook runs during WaitForWindow with the awaited title; adding that window here lets the
  // wait succeed.
  windows.onWait = [&](const std::string& title) { windows.AddWindow(title); };
  EXPECT_NE(windows.WaitForWindow("Marro SecondEdition", std::chrono::milliseconds(500)), 0u);
  EXPECT_TRUE(windows.Activate(a, std::chrono::milliseconds(100)));
  EXPECT_TRUE(windows.IsActive(a));
  // A failed activation leaves the window that was active before still active.
  EXPECT_FALSE(windows.Activate(b, std::chrono::milliseconds(100)));
  EXPECT_TRUE(windows.IsActive(a));
  // A removed window is neither active nor activatable.
  windows.RemoveWindow(a);
  EXPECT_FALSE(windows.IsActive(a));
  EXPECT_FALSE(windows.Activate(a, std::chrono::milliseconds(100)));
  // Every activation attempt is logged, failed ones included.
  EXPECT_EQ(windows.activations, (std::vector<WindowHandle>{a, b, a}));
  EXPECT_EQ(windows.searches, (std::vector<std::string>{"ふぇんうぃ９５", "ふぇんうぃ９５ ", "Marro SecondEdition"}));
  // One timeout is logged for the wait (500) and one for each of the three Activate calls (100
  // each); FindWindow logs only its search.
  EXPECT_EQ(windows.waitTimeouts, (std::vector<long long>{500, 100, 100, 100}));
}

TEST(FakeHelpAndBeep, Record) {
  FakePlatform platform;
  // FakePlatform holds the help and beeper fakes as public members, so the test reaches them
  // directly.
  platform.help.ShowContents();
  platform.help.ShowKeywordIndex();
  platform.help.Close();
  platform.beeper.Beep();
  platform.beeper.Beep();
  EXPECT_EQ(platform.help.calls, (std::vector<std::string>{"Contents", "KeywordIndex", "Close"}));
  EXPECT_EQ(platform.beeper.beeps, 2);
}

TEST(FakeArchiver, RecordsAndAnswersQueuedResultsAndListings) {
  FakeArchiver archiver;
  // The first operation, whatever it is, takes the queued failure and later ones succeed. The
  // single queued listing serves the first List call only.
  archiver.results = {ArchiveResult::Fail("disk full")};
  archiver.listings = {{ArchiveEntry{"Den.den", 10, 5, "-lh5-", false}}};
  EXPECT_FALSE(archiver.MoveFolderIntoArchive("/s/a.lzh", "/s/tmp").ok);
  EXPECT_TRUE(archiver.ExtractAll("/s/a.lzh", "/t").ok);
  // List replaces the caller's vector instead of appending: the stale entry is gone, and the
  // second List, with no listing left, clears it.
  std::vector<ArchiveEntry> entries(1);
  entries[0].name = "stale";
  EXPECT_TRUE(archiver.List("/s/a.lzh", entries).ok);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Den.den");
  EXPECT_TRUE(archiver.List("/s/a.lzh", entries).ok);
  EXPECT_TRUE(entries.empty());
  // Each operation is logged with its name and folder, List calls included.
  ASSERT_EQ(archiver.calls.size(), 4u);
  EXPECT_EQ(archiver.calls[0].operation, "MoveFolderIntoArchive");
  EXPECT_EQ(archiver.calls[0].folder, "/s/tmp");
  EXPECT_EQ(archiver.calls[1].operation, "ExtractAll");
  EXPECT_EQ(archiver.calls[2].operation, "List");
}

}  // namespace
}  // namespace tw
