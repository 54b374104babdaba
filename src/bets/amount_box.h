#pragma once
// The amount box of the main window (frame "購入額設定"), its keypad and the amount menu captions.
// The box is free while the user types; the amount rule (bet_amount.h) applies when the entry is
// finished: Enter, leaving the box, a keypad key, the amount menu, start-up. The amount in force is
// always the last finished entry the rule accepted, so a bet never takes a half-typed or unsold
// amount. Every accepted amount is mirrored into the settings' Money text.
#include <array>
#include <string>
#include <string_view>

#include "bets/bet_amount.h"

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

  // What the box shows: while the user types, what was typed (empty before the first entry).
  const std::string& Text() const { return text_; }
  // The amount in force, in yen: the last finished entry that the rule accepted (100 before any).
  long long Amount() const { return amount_; }
  std::string AmountText() const { return std::to_string(amount_); }
  const std::array<std::string, 11>& MenuCaptions() const { return captions_; }
  const std::string& MenuCaption(int item) const { return captions_.at(static_cast<std::size_t>(item)); }

  // Typing or pasting into the box: only the shown text changes.
  void Edit(std::string text);

  // The entry is finished. When FinishedAmount accepts the text, that amount is in force and the box
  // shows it ("2550" shows "2500"); money (Settings.Money) and the captions of menu items 0..4
  // (amount, +100, .. +400) follow it. Otherwise the box shows the amount in force again, nothing
  // else changes, and the result is false.
  bool Finish(std::string& money);

  // Command1(index): 0..9 type a digit of the hundreds and finish the entry; 10 ("Ｃ") empties the
  // box for a new entry (the amount in force stays). The box text is taken trimmed and half-width,
  // n its length: a digit replaces a text of two characters or fewer (digit + "00"), and on three
  // to five characters goes before the last two ("15" + digit + "00"). A key that would make the box
  // longer than six characters, or a 0 on a box shorter than three, beeps and changes nothing; a text
  // the rule refuses beeps and the box shows the amount in force again.
  void PressKey(int index, Beeper& beeper, std::string& money);

 private:
  std::string text_;
  long long amount_ = kMinBetAmount;
  std::array<std::string, 11> captions_;
};

}  // namespace tw
