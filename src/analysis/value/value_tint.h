#pragma once
// The background tint of an odds cell by its value (pool odds × probability, value/fair_odds.h).
#include <cstdint>
#include <optional>

namespace tw {

// Colour as 0xRRGGBB.
using TintRgb = std::uint32_t;

inline constexpr TintRgb kNoTint = 0xFFFFFF;        // white: no value known
inline constexpr TintRgb kOverlayTint = 0xFF8C50;   // strongest overlay (warm orange)
inline constexpr TintRgb kUnderlayTint = 0x9CC3F0;  // strongest underlay (cool blue)
inline constexpr double kOverlayFull = 2.0;         // a value from here up takes the full warm tint
inline constexpr double kUnderlayFull = 0.5;        // a value from here down takes the full cool tint

// The tint of a value: white blended linearly towards kOverlayTint as the value rises from 1 to
// kOverlayFull (capped there), towards kUnderlayTint as it falls from 1 to kUnderlayFull (capped
// there). A value of 1 and values close to it are white or nearly so; an absent, negative or
// non-finite value is kNoTint. Both end colours are light enough for black text.
TintRgb ValueTint(std::optional<double> value);

}  // namespace tw
