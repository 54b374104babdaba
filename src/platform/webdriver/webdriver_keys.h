#pragma once
// Keystrokes as W3C WebDriver key actions: characters as they are, named keys (X keysym names) as
// the protocol's key codes, modifiers held around the key they go with.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/window_service.h"

namespace tw {

// The "actions" body of one key input source; nullopt when a key has no WebDriver code (nothing
// of the sequence is to be sent then).
std::optional<nlohmann::json> KeyActions(const KeySequence& keys);

}  // namespace tw
