// The sunburst family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/sunburst/options.hpp"

namespace zq::plot {

SunburstVariant sunburst_parse_variant(std::string_view word) { return kSunburstStyles.parse(word); }

std::string sunburst_render_variant(const SunburstOptions& o) { return kSunburstStyles.render(o.variant, o); }

}  // namespace zq::plot
