#include "automation/web/web_commands.h"

#include <optional>

#include "automation/gate/automation_gate.h"

namespace tw {

int InquiryItemOf(int menuIndex) {
  switch (menuIndex) {
    case 2:
      return 0;
    case 4:
      return 1;
    case 5:
      return 2;
    case 6:
      return 3;
    case 8:
      return 4;
    case 10:
      return 5;
    case 11:
      return 6;
    default:
      return -1;
  }
}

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

std::vector<std::pair<std::string, std::function<void()>>> WebLogins::Commands() {
  std::vector<std::pair<std::string, std::function<void()>>> commands;
  const auto add = [&](const std::string& id, std::function<void()> command) {
    commands.emplace_back(id, [this, command = std::move(command)] { RunOne(command); });
  };
  add("Menu_L1(0)", [this] { ipat_.OpenIpat(); });
  add("Menu_L1(1)", [this] { ipat_.OpenIpatInfo(); });
  for (int index = 2; index <= 11; ++index) {
    const int item = InquiryItemOf(index);
    if (item >= 0) add("Menu_L1(" + std::to_string(index) + ")", [this, item] { ipat_.OpenIpatInquiry(item); });
  }
  add("Menu_O1(0)", [this] { OpenAPatClub(control_); });
  return commands;
}

}  // namespace tw
