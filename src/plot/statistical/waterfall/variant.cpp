// The waterfall family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/waterfall/options.hpp"

namespace zq::plot {

WaterfallVariant waterfall_parse_variant(std::string_view word) { return kWaterfallStyles.parse(word); }

std::string waterfall_render_variant(const WaterfallOptions& o) { return kWaterfallStyles.render(o.variant, o); }

}  // namespace zq::plot
