// The gauge family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/gauge/options.hpp"

namespace zq::plot {

GaugeStyle gauge_parse_variant(std::string_view word) { return kGaugeStyles.parse(word); }

std::string gauge_render_variant(const GaugeOptions& o) { return kGaugeStyles.render(o.variant, o); }

}  // namespace zq::plot
