/*
 * Keeps a grid's callbacks in a shared registry of numbered entries. Each subscription handle
 * holds a weak reference to that registry and its own number, so ending it removes exactly that
 * entry, and does nothing once the registry is gone.
 */
#include "windows/grid/grid_listeners.h"

#include <algorithm>

namespace tw {

GridSubscription& GridSubscription::operator=(GridSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    registry_ = std::move(other.registry_);
    // Zeroing the source's number leaves it inactive, so its later Reset removes nothing.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GridSubscription::Reset() {
  if (auto registry = registry_.lock()) {
    auto& entries = registry->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const auto& e) { return e.first == id_; }),
                  entries.end());
  }
  registry_.reset();
  id_ = 0;
}

GridSubscription GridListeners::Subscribe(GridListener listener) {
  const int id = registry_->next++;
  registry_->entries.emplace_back(id, std::move(listener));
  return GridSubscription(registry_, id);
}

void GridListeners::Notify(GridChange change) const {
  if (change == GridChange::None || registry_->entries.empty()) return;
  // A listener may end its own or another subscription while being told.
  const auto entries = registry_->entries;
  for (const auto& [id, listener] : entries) {
    const auto& now = registry_->entries;
    const bool still = std::any_of(now.begin(), now.end(), [id = id](const auto& e) { return e.first == id; });
    if (still && listener) listener(change);
  }
}

}  // namespace tw
