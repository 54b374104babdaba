#include "app/desktop/desktop_session.h"

#include "app/desktop/settings_dialog.h"

namespace tw {

DesktopSession::DesktopSession(AppServices& services, MainWindowServices& more) : services_(services), more_(more) {
  services_.ShowMainWindow = [this](AppState& state) {
    state_ = &state;
    frm_ = std::make_unique<FrmMain>(state, services_, more_);
    window_ = std::make_unique<MainWindow>(*frm_, state, services_);
    if (onWindowMade) onWindowMade(*window_);
    window_->show();
  };
  more_.ShowBatchWindow = [this](const BatchWindow& batch) {
    if (!report_) report_ = std::make_unique<ReportWindow>(window_.get());
    report_->ShowReport(batch);
  };
  // 初期設定: frmSet over the main window, unless the caller brings its own.
  if (!more_.ShowSettingsDialog) {
    more_.ShowSettingsDialog = [this] {
      if (state_ != nullptr) ShowSettingsDialog(window_.get(), *state_, services_.dialogs);
    };
  }
  services_.LoadMeetings = [this](AppState&, int) {
    if (frm_) frm_->LoadMeetingList();
  };
}

}  // namespace tw
