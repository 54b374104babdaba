#pragma once
// The amount box of the main window (frame "購入額設定"), its keypad and the amount menu captions.
// The box always holds a whole number of hundreds of yen: the keys type the number of hundreds and
// "00" follows. Every accepted change is mirrored into the settings' Money text.
#include <array>
#include <string>
#include <string_view>

namespace tw {

class Beeper;

inline constexpr std::string_view kAmountFrameCaption = "購入額設定";
inline constexpr std::string_view kAmountMenuCaption = "投票額(&M)";
inline constexpr int kClearKey = 10;
// Command1(0) .. Command1(10).
inline constexpr std::array<std::string_view, 11> kKeypadCaptions = {"０", "１", "２", "３", "４", "５",
                                                                     "６", "７", "８", "９", "Ｃ"};
// Menu_M1(0) .. Menu_M1(10) as designed; items 0 to 4 follow the amount once it is set.
inline constexpr std::array<std::string_view, 11> kAmountMenuDesignCaptions = {
    "100", "300", "500", "1000", "2000", "-", "行取消", "全取消", "-", "選択", "解除"};

class AmountBox {
 public:
  AmountBox();

  const std::string& Text() const { return text_; }
  const std::array<std::string, 11>& MenuCaptions() const { return captions_; }
  const std::string& MenuCaption(int item) const { return captions_.at(static_cast<std::size_t>(item)); }

  // The change of the box (typed, pasted, set by the keypad, or Settings.Money at start-up).
  // Two characters or fewer are kept as they are and change nothing else. Otherwise the text becomes
  // its hundreds part followed by "00" ("100" when that part is not a number from 1 to 9999), and
  // money (Settings.Money) and the captions of menu items 0..4 (amount, +100, .. +400) follow it.
  void SetText(std::string text, std::string& money);

  // Command1(index): 0..9 type a digit of the hundreds, 10 ("Ｃ") empties the box. A key that would
  // make the box longer than six characters, or a 0 on a box shorter than three, beeps and changes
  // nothing.
  void PressKey(int index, Beeper& beeper, std::string& money);

 private:
  std::string text_;
  std::array<std::string, 11> captions_;
};

}  // namespace tw
