// The funnel family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/funnel/options.hpp"

namespace zq::plot {

FunnelStyle funnel_parse_variant(std::string_view word) { return kFunnelStyles.parse(word); }

std::string funnel_render_variant(const FunnelOptions& o) { return kFunnelStyles.render(o.variant, o); }

}  // namespace zq::plot
