// The slope family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/slope/options.hpp"

namespace zq::plot {

SlopeStyle slope_parse_variant(std::string_view word) { return kSlopeStyles.parse(word); }

std::string slope_render_variant(const SlopeOptions& o) { return kSlopeStyles.render(o.style, o); }

}  // namespace zq::plot
