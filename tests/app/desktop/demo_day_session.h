#pragma once
// The desktop program as the window tests start it: fake platform services around the real
// session and windows, a program folder of its own, and the bundled demo day as its PAT folder.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>

#include <filesystem>
#include <string>

#include "app/desktop/desktop_session.h"
#include "platform/fake/fake_platform.h"
#include "program/startup.h"

namespace tw {

class DemoDaySession : public ::testing::Test {
 protected:
  // Starts the program in a fresh folder (named after `name`) and reads the demo day's meetings.
  void StartOnDemoDay(const std::string& name) {
    home_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home_);
    state_.programFolder = home_;
    ASSERT_EQ(Main(state_, services_), StartResult::Running);
    ASSERT_NE(session_.Window(), nullptr);
    state_.OddsDir = state_.PatDir = std::string(TW_SOURCE_DIR) + "/data/demo/";
    state_.settings.KsInfo = 1;
    session_.MainModel()->LoadMeetingList();
    ASSERT_GE(state_.mainWindow.combo1Items.size(), 2u);
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // The main window's selectors, as the user chooses in them.
  void ChooseMeeting(int meeting) {
    emit session_.Window()->findChild<QComboBox*>("meetingSelector")->activated(meeting);
    QApplication::processEvents();
  }
  RaceCardWindow* ChooseRace(int race) {
    emit session_.Window()->findChild<QComboBox*>("raceSelector")->activated(race);
    QApplication::processEvents();
    return session_.RaceCard();
  }

  std::filesystem::path home_;
  FakePlatform platform_;
  AppState state_;
  AppServices services_{platform_.dialogs, platform_.clock, platform_.help, {}, {}, {}};
  MainWindowServices more_{platform_.beeper, platform_.progress, platform_.archiver, platform_.shell};
  DesktopSession session_{services_, more_};
};

}  // namespace tw
