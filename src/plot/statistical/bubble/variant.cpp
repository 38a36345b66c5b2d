// The bubble family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/bubble/options.hpp"

namespace zq::plot {

BubbleVariant bubble_parse_variant(std::string_view word) { return kBubbleStyles.parse(word); }

std::string render_bubble_plain(const BubbleOptions& o) {
  return o.categories.empty() ? render_bubble_basic(o) : render_bubble_categorical(o);
}

// The deluxe and prism themes choose their own lit style whatever the word.
std::string dispatch_bubble_style(const BubbleOptions& o) {
  if (o.theme_id == 1) return render_bubble_deluxe(o);
  if (o.theme_id == 2) return render_bubble_plasma(o);
  return kBubbleStyles.render(o.variant, o);
}

}  // namespace zq::plot
