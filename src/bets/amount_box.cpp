/*
 * Keeps the amount box state: the shown text, the amount in force and the amount menu captions.
 * Edit changes only the text. Finish checks that text with FinishedAmount and, when it passes,
 * updates the amount, the money text and captions 0..4. PressKey builds a new text from a keypad
 * digit and then finishes it.
 */
#include "bets/amount_box.h"

#include "base/text/numbers.h"
#include "base/text/utf8.h"
#include "base/text/width.h"
#include "platform/beep.h"

namespace tw {

AmountBox::AmountBox() {
  for (std::size_t i = 0; i < captions_.size(); ++i) captions_[i] = std::string(kAmountMenuDesignCaptions[i]);
}

void AmountBox::Edit(std::string text) { text_ = std::move(text); }

bool AmountBox::Finish(std::string& money) {
  const std::optional<long long> amount = FinishedAmount(text_);
  if (!amount) {
    text_ = AmountText();
    return false;
  }
  amount_ = *amount;
  text_ = AmountText();
  money = text_;
  // An amount of 1500 sets items 0..4 to "1500", "1600", "1700", "1800" and "1900".
  for (int i = 0; i < 5; ++i) captions_[static_cast<std::size_t>(i)] = std::to_string(amount_ + 100LL * i);
  return true;
}

void AmountBox::PressKey(int index, Beeper& beeper, std::string& money) {
  if (index < 0 || index > kClearKey) return;
  if (index == kClearKey) {
    text_.clear();
    return;
  }
  const std::u32string chars = DecodeUtf8(ToHalfWidth(Trim(text_)));
  const std::size_t n = chars.size();
  const std::string digit(1, static_cast<char>('0' + index));
  std::string typed;
  // "1500" (n = 4) with key 3 gives "15" + "3" + "00" = "15300". An empty box with key 7 gives
  // "700".
  if (n >= 3 && n <= 5) {
    typed = EncodeUtf8(chars.substr(0, n - 2)) + digit + "00";
  } else if (n <= 2 && index != 0) {
    typed = digit + "00";
  } else {
    beeper.Beep();
    return;
  }
  text_ = std::move(typed);
  if (!Finish(money)) beeper.Beep();
}

}  // namespace tw
