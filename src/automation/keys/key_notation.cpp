#include "automation/keys/key_notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace tw {
namespace {

constexpr int kMaxRepeat = 255;

struct NamedKey {
  std::string_view name;
  std::string_view keysym;
};

constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"TAB", "Tab"},        {"ENTER", "Return"},        {"ESC", "Escape"}, {"ESCAPE", "Escape"}, {"BS", "BackSpace"},
    {"BKSP", "BackSpace"}, {"BACKSPACE", "BackSpace"}, {"DEL", "Delete"}, {"DELETE", "Delete"}, {"INS", "Insert"},
    {"INSERT", "Insert"},  {"HOME", "Home"},           {"END", "End"},    {"PGUP", "Prior"},    {"PGDN", "Next"},
    {"UP", "Up"},          {"DOWN", "Down"},           {"LEFT", "Left"},  {"RIGHT", "Right"},   {"SPACE", "space"},
    {"BREAK", "Break"},    {"CAPSLOCK", "Caps_Lock"},
}};

// Characters that must be written in braces to be typed.
constexpr std::string_view kSpecial = "+^%~{}()[]";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The keysym of a named key, or empty.
std::string KeysymOf(const std::string& name) {
  const std::string upper = Upper(name);
  for (const NamedKey& key : kNamedKeys)
    if (key.name == upper) return std::string(key.keysym);
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' &&
      std::all_of(upper.begin() + 1, upper.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int number = std::stoi(upper.substr(1));
    if (number >= 1 && number <= 16) return "F" + std::to_string(number);
  }
  return {};
}

// The keysym of a single character pressed with a modifier (letters, digits, a few signs), or empty.
std::string KeysymOfCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return std::string(1, static_cast<char>(std::tolower(u)));
  if (std::isdigit(u)) return std::string(1, c);
  switch (c) {
    case ' ':
      return "space";
    case '-':
      return "minus";
    case '.':
      return "period";
    case ',':
      return "comma";
    case '/':
      return "slash";
    default:
      return {};
  }
}

std::string At(std::size_t position) { return "キー表記の誤り（" + std::to_string(position + 1) + "文字目）: "; }

}  // namespace

KeyParse ParseKeyNotation(const std::string& notation) {
  KeyParse result;
  KeySequence keys;
  bool shift = false, control = false, alt = false;
  std::size_t modifierAt = 0;
  const auto fail = [&](std::size_t position, const std::string& what) {
    KeyParse failed;
    failed.error = At(position) + what;
    return failed;
  };
  const auto anyModifier = [&] { return shift || control || alt; };
  const auto clearModifiers = [&] { shift = control = alt = false; };
  // Plain characters: merged into the text stroke before them.
  const auto addText = [&](const std::string& text) {
    if (!keys.empty() && !keys.back().text.empty())
      keys.back().text += text;
    else
      keys.push_back(KeyStroke::Text(text));
  };
  // A single character under modifiers, or typed as it is.
  const auto addCharacter = [&](std::size_t position, const std::string& character) -> bool {
    if (!anyModifier()) {
      addText(character);
      return true;
    }
    const std::string keysym = character.size() == 1 ? KeysymOfCharacter(character[0]) : std::string();
    if (keysym.empty()) return false;
    keys.push_back(KeyStroke::Key(keysym, shift, control, alt));
    clearModifiers();
    (void)position;
    return true;
  };

  for (std::size_t i = 0; i < notation.size();) {
    const char c = notation[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '+' || c == '^' || c == '%') {
      bool& flag = c == '+' ? shift : c == '^' ? control : alt;
      if (flag) return fail(i, std::string("修飾キー ") + c + " が重なっています");
      if (!anyModifier()) modifierAt = i;
      flag = true;
      ++i;
      continue;
    }
    if (c == '~') {
      keys.push_back(KeyStroke::Key("Return", shift, control, alt));
      clearModifiers();
      ++i;
      continue;
    }
    if (c == '{') {
      // "{}}" is a closing brace, everything else runs to the first '}'.
      std::size_t close = notation.find('}', i + 1);
      if (close == i + 1 && i + 2 < notation.size() && notation[i + 2] == '}') close = i + 2;
      if (close == std::string::npos) return fail(i, "{ が閉じていません");
      const std::string inside = notation.substr(i + 1, close - i - 1);
      if (inside.empty()) return fail(i, "{} の中が空です");
      std::string name = inside;
      int count = 1;
      if (const std::size_t blank = inside.find(' '); blank != std::string::npos && inside.size() > 1) {
        name = inside.substr(0, blank);
        const std::string digits = inside.substr(blank + 1);
        if (digits.empty() || digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char d) { return std::isdigit(d); }))
          return fail(i, "{" + inside + "} の回数が数字ではありません");
        count = std::stoi(digits);
        if (count < 1 || count > kMaxRepeat)
          return fail(i, "{" + inside + "} の回数は1から" + std::to_string(kMaxRepeat) + "までです");
      }
      if (name.size() == 1 && kSpecial.find(name[0]) != std::string_view::npos) {
        if (anyModifier()) return fail(modifierAt, "修飾キーと {" + name + "} は組み合わせられません");
        addText(std::string(static_cast<std::size_t>(count), name[0]));
      } else {
        const std::string keysym = KeysymOf(name);
        if (keysym.empty()) return fail(i, "{" + name + "} というキーはありません");
        for (int n = 0; n < count; ++n) keys.push_back(KeyStroke::Key(keysym, shift, control, alt));
        clearModifiers();
      }
      i = close + 1;
      continue;
    }
    if (kSpecial.find(c) != std::string_view::npos)
      return fail(i, std::string("記号 ") + c + " は {" + c + "} と書いてください");
    if (u < 0x20 || u == 0x7F) return fail(i, "制御文字は使えません");
    // One UTF-8 character.
    std::size_t length = u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xE ? 3 : (u >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > notation.size()) return fail(i, "UTF-8 ではない文字があります");
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(notation[i + k]) & 0xC0) != 0x80) return fail(i, "UTF-8 ではない文字があります");
    if (!addCharacter(i, notation.substr(i, length))) return fail(modifierAt, "修飾キーと組み合わせられない文字です");
    i += length;
  }
  if (anyModifier()) return fail(modifierAt, "修飾キーの後にキーがありません");
  result.keys = std::move(keys);
  return result;
}

}  // namespace tw
