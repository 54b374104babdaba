#pragma once
// The key notation of the automation sequences, parsed in this one place:
//   plain characters   typed as they are ("y", "12345678")
//   {NAME} {NAME n}    a named key, n times (n 1-255): {TAB}, {ENTER}, {ESC}, {BS}, {DEL}, {INS},
//                      {HOME}, {END}, {PGUP}, {PGDN}, {UP}, {DOWN}, {LEFT}, {RIGHT}, {SPACE}, {F1}-{F16}
//   {+} {^} {%} {~} {{} {}} {(} {)} {[} {]}   the character itself
//   ~                  Enter
//   + ^ %              Shift, Ctrl, Alt held for the next key or character ("%{F4}", "^a")
// Anything else (an unclosed brace, an unknown name, a bad count, a modifier with nothing after it,
// a bare bracket or parenthesis, a control character) makes the whole string an error: a caller
// sends all of a sequence or none of it.
#include <string>

#include "platform/window_service.h"

namespace tw {

struct KeyParse {
  KeySequence keys;
  std::string error;  // empty when the notation is sound
  bool ok() const { return error.empty(); }
};

KeyParse ParseKeyNotation(const std::string& notation);

}  // namespace tw
