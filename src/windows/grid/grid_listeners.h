#pragma once
// Change notification of a grid: plain callbacks that hear "the grid changed" once per change or
// once per update (a fill). A subscription ends when its handle goes, whichever of the two, grid
// or listener, goes first.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

// What changed: cell contents only (texts, colours, current cell, row order), or the layout
// (rows, columns, widths, fixed cells, merged cells) and possibly contents too.
enum class GridChange : unsigned { None = 0, Content = 1, Layout = 2 };
constexpr GridChange operator|(GridChange a, GridChange b) {
  return static_cast<GridChange>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(GridChange set, GridChange flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

using GridListener = std::function<void(GridChange)>;

namespace detail {
struct GridListenerRegistry {
  std::vector<std::pair<int, GridListener>> entries;
  int next = 1;
};
}  // namespace detail

// Keeps one listener subscribed; ends the subscription when destroyed or reset.
class GridSubscription {
 public:
  GridSubscription() = default;
  GridSubscription(std::weak_ptr<detail::GridListenerRegistry> registry, int id)
      : registry_(std::move(registry)), id_(id) {}
  GridSubscription(GridSubscription&& other) noexcept { *this = std::move(other); }
  GridSubscription& operator=(GridSubscription&& other) noexcept;
  GridSubscription(const GridSubscription&) = delete;
  GridSubscription& operator=(const GridSubscription&) = delete;
  ~GridSubscription() { Reset(); }

  void Reset();
  bool Active() const { return id_ != 0 && !registry_.expired(); }

 private:
  std::weak_ptr<detail::GridListenerRegistry> registry_;
  int id_ = 0;
};

// The listeners of one grid. Listeners belong to the grid object, not to its value: a copy of a
// grid starts without listeners, and assigning a grid keeps the target's listeners.
class GridListeners {
 public:
  GridListeners() = default;
  GridListeners(const GridListeners&) {}
  GridListeners& operator=(const GridListeners&) { return *this; }

  [[nodiscard]] GridSubscription Subscribe(GridListener listener);
  void Notify(GridChange change) const;
  int Count() const { return static_cast<int>(registry_->entries.size()); }

 private:
  std::shared_ptr<detail::GridListenerRegistry> registry_ = std::make_shared<detail::GridListenerRegistry>();
};

}  // namespace tw
