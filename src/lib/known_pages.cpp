#include "lib/known_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "lib/chart_drawing.hpp"

namespace zq::lib {

namespace {

// Two independent 64-bit digests of the text, eight bytes a step; with its
// length they tell pages apart (the same page twice gives the same drawing
// either way).
struct PageKey {
  uint64_t a = 0, b = 0;
  size_t size = 0;
  bool operator==(const PageKey&) const = default;
};

uint64_t mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

PageKey key_of(std::string_view page) {
  PageKey k{0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, page.size()};
  size_t i = 0;
  for (; i + 8 <= page.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, page.data() + i, 8);
    k.a = (k.a ^ w) * 0x100000001b3ull;
    k.a ^= k.a >> 29;
    k.b = (k.b + w) * 0x87c37b91114253d5ull;
    k.b = (k.b << 31) | (k.b >> 33);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, page.data() + i, page.size() - i);
  k.a = mixed(k.a ^ tail ^ page.size());
  k.b = mixed(k.b + tail + (page.size() << 1));
  return k;
}

struct KeyHash {
  size_t operator()(const PageKey& k) const { return static_cast<size_t>(k.a); }
};

struct KnownPages {
  std::unordered_map<PageKey, std::weak_ptr<const ChartDrawing>, KeyHash> drawings;
  size_t swept_at = 64;  // the size that starts the next sweep of pages no Chart holds

  void sweep() {
    for (auto it = drawings.begin(); it != drawings.end();) it = it->second.expired() ? drawings.erase(it) : ++it;
    swept_at = std::max<size_t>(64, 2 * drawings.size());
  }
};

KnownPages& known() {
  static KnownPages* pages = new KnownPages();  // never destroyed: Charts may outlive static destruction
  return *pages;
}

}  // namespace

void remember_page(std::string_view page, const std::shared_ptr<const ChartDrawing>& drawing) {
  if (!drawing) return;
  KnownPages& k = known();
  k.drawings[key_of(page)] = drawing;
  if (k.drawings.size() >= k.swept_at) k.sweep();
}

std::shared_ptr<const ChartDrawing> drawing_of_page(std::string_view page) {
  KnownPages& k = known();
  if (k.drawings.empty()) return nullptr;
  const auto it = k.drawings.find(key_of(page));
  if (it == k.drawings.end()) return nullptr;
  std::shared_ptr<const ChartDrawing> d = it->second.lock();
  if (!d) k.drawings.erase(it);
  return d;
}

}  // namespace zq::lib
