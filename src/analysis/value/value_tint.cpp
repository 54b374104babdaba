/*
 * Colours a value: above 1 it blends white towards the overlay tint, below 1 towards the underlay
 * tint, deepening with distance from 1 until capped.
 */
#include "analysis/value/value_tint.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// White blended towards target by t in [0, 1], each channel rounded.
TintRgb Blend(TintRgb target, double t) {
  TintRgb out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double to = static_cast<double>((target >> shift) & 0xFF);
    // Example: a target channel of 0 at t = 0.5 gives 127.5, which rounds to 128.
    const double channel = 255.0 + (to - 255.0) * t;
    out |= static_cast<TintRgb>(std::lround(channel)) << shift;
  }
  return out;
}

}  // namespace

TintRgb ValueTint(std::optional<double> value) {
  if (!value || !std::isfinite(*value) || *value < 0) return kNoTint;
  const double v = *value;
  if (v > 1.0) return Blend(kOverlayTint, std::min((v - 1.0) / (kOverlayFull - 1.0), 1.0));
  if (v < 1.0) return Blend(kUnderlayTint, std::min((1.0 - v) / (1.0 - kUnderlayFull), 1.0));
  return kNoTint;
}

}  // namespace tw
