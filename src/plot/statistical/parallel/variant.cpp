// The parallel-coordinates style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/parallel/options.hpp"

namespace zq::plot {

ParallelVariant parallel_parse_variant(std::string_view word) { return kParallelStyles.parse(word); }

// The dark themes draw the deluxe lines whatever the word.
html::PageText parallel_render_variant(const ParallelOptions& o) {
  if (o.theme_id == 1) return parallel_render_deluxe(o);
  return kParallelStyles.render(o.variant, o);
}

}  // namespace zq::plot
