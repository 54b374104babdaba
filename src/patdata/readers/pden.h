#pragma once
// "De-" file: race card (958 bytes).
#include <string>

#include "patdata/readers/pat_flags.h"
#include "patdata/readers/race_header.h"

namespace tw {

class pDen : public RaceHeader {
 public:
  static constexpr std::size_t kLength = 958;
  static constexpr int kRunners = 18;

  pDen() : RaceHeader(kLength) {}

  // Load; sets DenLoaded and then RunnerCount from Tosu.
  void Pat_den(const std::string& path, PatFlags& flags);

  std::string StartTime() const;    // empty when the hour is blank, else hour ":" minute
  std::string SibaDirt() const;     // not trimmed
  std::string RightLeft() const;    // unchanged
  std::string Kyori() const;        // the four bytes unchanged
  std::string Racemei() const;      // trimmed
  std::string Joken() const;        // trimmed
  std::string Tosu() const;         // unchanged
  std::string RaceCaption() const;  // Racemei " " Joken, trimmed

  // Runner entry i (1..18); empty outside.
  std::string Wak(int i) const;
  std::string Uma(int i) const;
  std::string Bamei(int i) const;    // trimmed, half-width forms
  std::string Kisi(int i) const;     // first part trimmed + first 8 bytes of the second, trimmed
  std::string Kinryou(int i) const;  // half-width; display form of its value when not 0

 private:
  std::string RunnerField(int i, std::size_t offset, std::size_t width) const;
};

}  // namespace tw
