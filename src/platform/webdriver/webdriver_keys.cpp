#include "platform/webdriver/webdriver_keys.h"

#include <array>
#include <string_view>

namespace tw {
namespace {

struct KeyCode {
  std::string_view keysym;
  std::string_view code;  // the protocol's key value (UTF-8 of a private-use character)
};

constexpr std::array<KeyCode, 31> kCodes{{
    {"Tab", "\uE004"},    {"Return", "\uE007"}, {"Escape", "\uE00C"}, {"BackSpace", "\uE003"}, {"Delete", "\uE017"},
    {"Insert", "\uE016"}, {"Home", "\uE011"},   {"End", "\uE010"},    {"Prior", "\uE00E"},     {"Next", "\uE00F"},
    {"Up", "\uE013"},     {"Down", "\uE015"},   {"Left", "\uE012"},   {"Right", "\uE014"},     {"space", " "},
    {"Break", "\uE00B"},  {"F1", "\uE031"},     {"F2", "\uE032"},     {"F3", "\uE033"},        {"F4", "\uE034"},
    {"F5", "\uE035"},     {"F6", "\uE036"},     {"F7", "\uE037"},     {"F8", "\uE038"},        {"F9", "\uE039"},
    {"F10", "\uE03A"},    {"F11", "\uE03B"},    {"F12", "\uE03C"},    {"minus", "-"},          {"period", "."},
    {"comma", ","},
}};

constexpr std::string_view kShift = "\uE008";
constexpr std::string_view kControl = "\uE009";
constexpr std::string_view kAlt = "\uE00A";

std::optional<std::string> CodeOf(const std::string& keysym) {
  for (const KeyCode& k : kCodes)
    if (k.keysym == keysym) return std::string(k.code);
  if (keysym == "slash") return "/";
  // Letters and digits stand for themselves.
  if (keysym.size() == 1 && ((keysym[0] >= 'a' && keysym[0] <= 'z') || (keysym[0] >= '0' && keysym[0] <= '9')))
    return keysym;
  return std::nullopt;
}

void Press(nlohmann::json& actions, const std::string& value) {
  actions.push_back({{"type", "keyDown"}, {"value", value}});
  actions.push_back({{"type", "keyUp"}, {"value", value}});
}

// The characters of a UTF-8 text, one code point each.
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto u = static_cast<unsigned char>(text[i]);
    std::size_t length = u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xE ? 3 : (u >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = text.size() - i;
    points.push_back(text.substr(i, length));
    i += length;
  }
  return points;
}

}  // namespace

std::optional<nlohmann::json> KeyActions(const KeySequence& keys) {
  nlohmann::json actions = nlohmann::json::array();
  for (const KeyStroke& stroke : keys) {
    if (!stroke.text.empty()) {
      for (const std::string& point : CodePoints(stroke.text)) Press(actions, point);
      continue;
    }
    const std::optional<std::string> code = CodeOf(stroke.key);
    if (!code) return std::nullopt;
    std::vector<std::string_view> held;
    if (stroke.shift) held.push_back(kShift);
    if (stroke.control) held.push_back(kControl);
    if (stroke.alt) held.push_back(kAlt);
    for (std::string_view m : held) actions.push_back({{"type", "keyDown"}, {"value", std::string(m)}});
    Press(actions, *code);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
      actions.push_back({{"type", "keyUp"}, {"value", std::string(*m)}});
  }
  return nlohmann::json{
      {"actions", nlohmann::json::array({{{"type", "key"}, {"id", "keyboard"}, {"actions", actions}}})}};
}

}  // namespace tw
