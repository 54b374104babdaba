// The meeting list of the desktop session comes from the source it is asked for (0 the PAT voting
// reports, 1 the odds files), whatever the settings held before: start-up, the refresh button and
// the PAT software's new voting report each pass the source the settings choose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/demo_day_session.h"
#include "patdata/meetings/meetings.h"

namespace tw {
namespace {

class MeetingSourceTest : public DemoDaySession {
 protected:
  void SetUp() override { StartOnDemoDay("tw_meeting_source"); }
};

TEST_F(MeetingSourceTest, TheMeetingListComesFromTheSourceAsked) {
  // A PAT folder without voting reports: only the odds files name meetings.
  const std::filesystem::path pat = home_ / "pat";
  std::filesystem::create_directories(pat);
  state_.PatDir = pat.string() + "/";
  struct Case {
    int asked;
    int setting;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE("asked " + std::to_string(c.asked) + ", setting " + std::to_string(c.setting));
    MeetingTable expected;
    RaceState scratch;
    LoadMeetings(c.asked, expected, state_.PatDir, state_.OddsDir, scratch);
    state_.settings.KsInfo = c.setting;
    services_.LoadMeetings(state_, c.asked);
    const std::vector<std::string> shown = state_.mainWindow.combo1Items;
    EXPECT_EQ(shown.size(), c.asked == 1 ? 3u : 1u);
    if (!expected.SelectorItems.empty()) EXPECT_EQ(shown, expected.SelectorItems);
  }
}

}  // namespace
}  // namespace tw
