#pragma once
// "Ut-" file: horse weights (270 bytes).
#include <string>

#include "patdata/readers/pat_flags.h"
#include "patdata/readers/race_header.h"

namespace tw {

class pTkg : public RaceHeader {
 public:
  static constexpr std::size_t kLength = 270;
  static constexpr int kRunners = 18;

  pTkg() : RaceHeader(kLength) {}

  // Load; sets TkgLoaded. RunnerCount is not changed.
  void Pat_Tkg(const std::string& path, PatFlags& flags);

  std::string StartTime() const;    // hour ":" minute, each unchanged (also when blank)
  std::string Kyori() const;        // unchanged
  std::string Racemei() const;      // trimmed
  std::string Joken() const;        // trimmed
  std::string Tosu() const;         // unchanged
  std::string RaceCaption() const;  // Racemei " " Joken, trimmed

  // Runner entry i (1..18); empty outside.
  std::string Uma(int i) const;
  std::string Minarai(int i) const;  // 2 ☆, 3 ▲, 4 △, 9 ﾄﾘｹｼ, otherwise empty
  std::string Batai(int i) const;    // display form when not 0, else the three bytes
  std::string Zogen(int i) const;    // trimmed
  std::string PlsMns(int i) const;   // 1 +, 2 -, 7 初, otherwise empty

 private:
  std::string RunnerField(int i, std::size_t offset, std::size_t width) const;
};

}  // namespace tw
