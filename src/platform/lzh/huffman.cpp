#include "platform/lzh/huffman.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace tw::lzh {

std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& freq, int maxLength) {
  const std::size_t n = freq.size();
  std::vector<std::uint8_t> lengths(n, 0);
  std::vector<std::size_t> used;
  for (std::size_t i = 0; i < n; ++i)
    if (freq[i] != 0) used.push_back(i);
  if (used.size() < 2) return lengths;

  // Plain Huffman tree: nodes 0..n-1 are leaves, the rest internal; parent links give the depths.
  struct Item {
    std::uint64_t weight;
    std::size_t node;
    bool operator>(const Item& o) const { return weight != o.weight ? weight > o.weight : node > o.node; }
  };
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
  std::vector<std::size_t> parent(n + used.size(), 0);
  for (std::size_t s : used) heap.push({freq[s], s});
  std::size_t next = n;
  while (heap.size() > 1) {
    Item a = heap.top();
    heap.pop();
    Item b = heap.top();
    heap.pop();
    parent[a.node] = parent[b.node] = next;
    heap.push({a.weight + b.weight, next});
    ++next;
  }
  const std::size_t root = next - 1;
  std::vector<int> depth(next, 0);
  for (std::size_t node = next - 1; node-- > 0;) {
    if (node >= n || freq[node] != 0) depth[node] = depth[parent[node]] + 1;
  }
  (void)root;

  // Count the lengths, folding deeper leaves into maxLength, then restore a complete code: each
  // step turns a leaf above maxLength into a node over itself and one leaf taken from maxLength.
  std::vector<std::uint32_t> count(maxLength + 1, 0);
  for (std::size_t s : used) ++count[std::min(depth[s], maxLength)];
  std::uint64_t kraft = 0;
  for (int len = 1; len <= maxLength; ++len) kraft += std::uint64_t{count[len]} << (maxLength - len);
  const std::uint64_t full = std::uint64_t{1} << maxLength;
  while (kraft > full) {
    --count[maxLength];
    for (int len = maxLength - 1; len >= 1; --len) {
      if (count[len] != 0) {
        --count[len];
        count[len + 1] += 2;
        break;
      }
    }
    --kraft;
  }

  // The most frequent symbols take the shortest lengths.
  std::stable_sort(used.begin(), used.end(), [&](std::size_t a, std::size_t b) { return freq[a] > freq[b]; });
  std::size_t k = 0;
  for (int len = 1; len <= maxLength; ++len)
    for (std::uint32_t c = 0; c < count[len]; ++c) lengths[used[k++]] = static_cast<std::uint8_t>(len);
  return lengths;
}

std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  int maxLength = 0;
  for (auto len : lengths) maxLength = std::max<int>(maxLength, len);
  std::vector<std::uint32_t> count(maxLength + 2, 0);
  for (auto len : lengths)
    if (len) ++count[len];
  std::vector<std::uint32_t> nextCode(maxLength + 2, 0);
  std::uint32_t code = 0;
  for (int len = 1; len <= maxLength; ++len) {
    code = (code + count[len - 1]) << 1;
    nextCode[len] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = static_cast<std::uint16_t>(nextCode[lengths[s]]++);
  return codes;
}

}  // namespace tw::lzh
