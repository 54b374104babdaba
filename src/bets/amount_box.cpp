#include "bets/amount_box.h"

#include <cmath>

#include "core/text/numbers.h"
#include "core/text/utf8.h"
#include "core/text/width.h"
#include "platform/beep.h"

namespace tw {

AmountBox::AmountBox() {
  for (std::size_t i = 0; i < captions_.size(); ++i) captions_[i] = std::string(kAmountMenuDesignCaptions[i]);
}

void AmountBox::SetText(std::string text, std::string& money) {
  text_ = std::move(text);
  std::u32string chars = DecodeUtf8(text_);
  if (chars.size() <= 2) return;
  // The range is checked on the number as typed; a fraction of a hundred is then cut off.
  const double hundreds = NumericValue(EncodeUtf8(chars.substr(0, chars.size() - 2)));
  long long amount = 100;
  if (hundreds >= 1 && hundreds <= 9999) amount = static_cast<long long>(std::trunc(hundreds)) * 100;
  text_ = std::to_string(amount);
  money = text_;
  for (int i = 0; i < 5; ++i) captions_[static_cast<std::size_t>(i)] = std::to_string(amount + 100LL * i);
}

void AmountBox::PressKey(int index, Beeper& beeper, std::string& money) {
  if (index < 0 || index > kClearKey) return;
  if (index == kClearKey) {
    SetText("", money);
    return;
  }
  const std::u32string chars = DecodeUtf8(ToHalfWidth(Trim(text_)));
  const std::size_t n = chars.size();
  const std::string digit(1, static_cast<char>('0' + index));
  std::string typed;
  if (n >= 3 && n <= 5) {
    typed = EncodeUtf8(chars.substr(0, n - 2)) + digit + "00";
  } else if (n <= 2 && index != 0) {
    typed = digit + "00";
  } else {
    beeper.Beep();
    return;
  }
  SetText(std::move(typed), money);
}

}  // namespace tw
