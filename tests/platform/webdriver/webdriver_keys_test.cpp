// Keystrokes as WebDriver key actions.
#include "platform/webdriver/webdriver_keys.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using nlohmann::json;

// The key values of the actions, "+" for a key going down and "-" for it coming up.
std::vector<std::string> Steps(const json& body) {
  std::vector<std::string> steps;
  for (const json& a : body["actions"][0]["actions"])
    steps.push_back((a["type"] == "keyDown" ? "+" : "-") + a["value"].get<std::string>());
  return steps;
}

TEST(WebDriverKeys, StrokesBecomeKeyActions) {
  struct Case {
    const char* name;
    KeySequence keys;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"text, one character each", {KeyStroke::Text("a1")}, {"+a", "-a", "+1", "-1"}},
      {"multi-byte text", {KeyStroke::Text("ｱ日")}, {"+ｱ", "-ｱ", "+日", "-日"}},
      {"tab and enter",
       {KeyStroke::Key("Tab"), KeyStroke::Key("Return")},
       {"+\uE004", "-\uE004", "+\uE007", "-\uE007"}},
      {"alt F4", {KeyStroke::Key("F4", false, false, true)}, {"+\uE00A", "+\uE034", "-\uE034", "-\uE00A"}},
      {"shift control a", {KeyStroke::Key("a", true, true)}, {"+\uE008", "+\uE009", "+a", "-a", "-\uE009", "-\uE008"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto body = KeyActions(c.keys);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["actions"][0]["type"], "key");
    EXPECT_EQ(Steps(*body), c.steps);
  }
}

TEST(WebDriverKeys, AKeyWithoutAWebDriverCodeRefusesTheWholeSequence) {
  EXPECT_FALSE(KeyActions({KeyStroke::Text("12345678"), KeyStroke::Key("F13")}));
  EXPECT_FALSE(KeyActions({KeyStroke::Key("Caps_Lock")}));
}

}  // namespace
}  // namespace tw
