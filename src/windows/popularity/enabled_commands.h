#pragma once
// Tool-bar buttons and menu items that are always available, as both popularity windows list them.
#include "program/main_window_state.h"

namespace tw {

inline ToolBarButton EnabledButton(const char* id, const char* tip, const char* icon) {
  ToolBarButton b;
  b.id = id;
  b.tip = tip;
  b.icon = icon;
  b.enabled = true;
  return b;
}

inline MenuItem EnabledItem(const char* id, const char* caption) {
  MenuItem m;
  m.id = id;
  m.caption = caption;
  m.enabled = true;
  return m;
}

}  // namespace tw
