#include "lib/known_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/text/text_digest.hpp"
#include "lib/chart_drawing.hpp"

namespace zq::lib {

namespace {

// A page's digests with its length: they tell pages apart (the same page
// twice gives the same drawing either way).
struct PageKey {
  text::TextDigest digest;
  size_t size = 0;
  bool operator==(const PageKey&) const = default;
};

PageKey key_of(std::string_view page) { return {text::text_digest(page), page.size()}; }

struct KeyHash {
  size_t operator()(const PageKey& k) const { return static_cast<size_t>(k.digest.a); }
};

struct KnownOrigin {
  std::weak_ptr<const ChartDrawing> drawing;
  std::weak_ptr<const void> drawn_at_load;
  bool expired() const { return drawing.expired() && drawn_at_load.expired(); }
};

struct KnownPages {
  std::unordered_map<PageKey, KnownOrigin, KeyHash> drawings;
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

void remember_page(std::string_view page, const PageOrigin& origin) {
  if (!origin.drawing && !origin.drawn_at_load) return;
  KnownPages& k = known();
  k.drawings[key_of(page)] = {origin.drawing, origin.drawn_at_load};
  if (k.drawings.size() >= k.swept_at) k.sweep();
}

PageOrigin origin_of_page(std::string_view page) {
  KnownPages& k = known();
  if (k.drawings.empty()) return {};
  const auto it = k.drawings.find(key_of(page));
  if (it == k.drawings.end()) return {};
  PageOrigin origin{it->second.drawing.lock(), it->second.drawn_at_load.lock()};
  if (!origin.drawing && !origin.drawn_at_load) k.drawings.erase(it);
  return origin;
}

}  // namespace zq::lib
