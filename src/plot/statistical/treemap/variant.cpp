// The treemap family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/treemap/options.hpp"

namespace zq::plot {

TreemapVariant treemap_parse_variant(std::string_view word) { return kTreemapStyles.parse(word); }

std::string treemap_render_variant(const TreemapOptions& o) { return kTreemapStyles.render(o.variant, o); }

}  // namespace zq::plot
