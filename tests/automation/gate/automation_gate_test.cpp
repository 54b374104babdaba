// The gate of the automations on fakes: one run at a time with its progress window, the user's
// stop reaching only the run it was asked of, and what waits for the end.
#include "automation/gate/automation_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_progress.h"

namespace tw {
namespace {

TEST(AutomationGate, OneRunAtATimeWithItsProgressWindow) {
  FakeClock clock;
  FakeProgress progress;
  AutomationGate gate(clock, &progress);
  EXPECT_FALSE(gate.Running());
  EXPECT_EQ(gate.BusyMessage(), "");
  {
    AutomationRun first(gate, "PATを起動しています", "PATの操作を実行中です。");
    ASSERT_TRUE(first.Acquired());
    EXPECT_TRUE(gate.Running());
    EXPECT_EQ(gate.BusyMessage(), "PATの操作を実行中です。");
    // The window names the task, shows a busy bar and offers the stop.
    EXPECT_EQ(progress.calls,
              (std::vector<std::string>{"Open", "Label:PATを起動しています", "Maximum:0", "OfferCancel"}));
    {
      AutomationRun second(gate, "ブラウザを操作しています", "ブラウザの操作を実行中です。");
      EXPECT_FALSE(second.Acquired());
    }
    // The refused one touched neither the window nor the first run.
    EXPECT_TRUE(gate.Running());
    EXPECT_EQ(gate.BusyMessage(), "PATの操作を実行中です。");
    EXPECT_EQ(progress.calls.size(), 4u);
    EXPECT_TRUE(progress.isOpen);
  }
  EXPECT_FALSE(gate.Running());
  EXPECT_EQ(gate.BusyMessage(), "");
  EXPECT_FALSE(progress.isOpen);
  AutomationRun next(gate, "ブラウザを操作しています", "ブラウザの操作を実行中です。");
  EXPECT_TRUE(next.Acquired());
  EXPECT_EQ(progress.label, "ブラウザを操作しています");
}

TEST(AutomationGate, TheStopReachesOnlyTheRunItWasAskedOf) {
  FakeClock clock;
  FakeProgress progress;
  AutomationGate gate(clock, &progress);
  gate.RequestStop();  // nothing runs: nothing is stopped
  EXPECT_FALSE(clock.StopRequested());
  {
    AutomationRun run(gate, "a", "b");
    EXPECT_FALSE(gate.StopRequested());
    EXPECT_TRUE(progress.Cancel());  // 中止
    EXPECT_TRUE(gate.StopRequested());
    EXPECT_TRUE(clock.StopRequested());
    // A pause asked for now ends at once.
    const auto before = clock.now;
    clock.Pause(1000);
    EXPECT_EQ(clock.now, before);
  }
  EXPECT_FALSE(clock.StopRequested());
  EXPECT_FALSE(progress.Cancel());  // the window is closed
  // A stop left on the clock by anything else does not reach the next run.
  clock.RequestStop();
  AutomationRun next(gate, "a", "b");
  EXPECT_FALSE(gate.StopRequested());
}

TEST(AutomationGate, WhatWaitsForTheEndRunsOnceItHasEnded) {
  FakeClock clock;
  AutomationGate gate(clock, nullptr);
  std::vector<std::string> ran;
  gate.WhenIdle([&] { ran.push_back("idle"); });
  EXPECT_EQ(ran, std::vector<std::string>{"idle"});
  {
    AutomationRun run(gate, "a", "b");
    gate.WhenIdle([&] { ran.push_back("first, running: " + std::to_string(gate.Running())); });
    gate.WhenIdle([&] { ran.push_back("second"); });
    EXPECT_EQ(ran.size(), 1u);
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"idle", "first, running: 0", "second"}));
  // Each runs once.
  { AutomationRun again(gate, "a", "b"); }
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace tw
