#include "program/command_table.h"

namespace tw {

MenuItem* FindMenuItem(std::vector<MenuItem>& menus, int command) {
  for (MenuItem& item : menus) {
    if (item.command >= 0 && item.command == command) return &item;
    if (MenuItem* found = FindMenuItem(item.items, command)) return found;
  }
  return nullptr;
}

const MenuItem* FindMenuItem(const std::vector<MenuItem>& menus, int command) {
  return FindMenuItem(const_cast<std::vector<MenuItem>&>(menus), command);
}

const MenuItem* FindMenu(const std::vector<MenuItem>& menus, const std::string& name) {
  for (const MenuItem& item : menus) {
    if (item.IsMenu() && item.name == name) return &item;
    if (const MenuItem* found = FindMenu(item.items, name)) return found;
  }
  return nullptr;
}

}  // namespace tw
