#include "automation/web/web_commands.h"

#include <optional>

#include "automation/gate/automation_gate.h"

namespace tw {

void WebLogins::RunOne(const std::function<void()>& command) {
  if (busy_) {
    control_.Tell(kWebBusyMessage);
    return;
  }
  std::optional<AutomationRun> run;
  if (AutomationGate* gate = control_.automations()) {
    run.emplace(*gate, kWebRunLabel, kWebBusyMessage);
    if (!run->Acquired()) {
      control_.Tell(gate->BusyMessage());
      return;
    }
  }
  busy_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{busy_};
  command();
  // Told while the command still holds the gate: nothing else starts before the user has read it.
  if (control_.Stopped()) control_.Tell(kWebStoppedMessage);
}

void WebLogins::Run(WebCommand command) {
  switch (command) {
    case WebCommand::IpatLogin:
      return RunOne([this] { ipat_.OpenIpat(); });
    case WebCommand::IpatInfo:
      return RunOne([this] { ipat_.OpenIpatInfo(); });
    case WebCommand::APatClub:
      return RunOne([this] { OpenAPatClub(control_); });
    default: {
      // The inquiry items in order: 照会メニュー, 最新投票内容, ... 前日受付番号照会.
      const int item = static_cast<int>(command) - static_cast<int>(WebCommand::IpatInquiryMenu);
      return RunOne([this, item] { ipat_.OpenIpatInquiry(item); });
    }
  }
}

}  // namespace tw
