// The ridgeline family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/ridgeline/renderers.hpp"

namespace zq::plot {

RidgelineStyle parse_ridgeline_variant(std::string_view word) { return kRidgelineStyles.parse(word); }

std::string dispatch_ridgeline_style(const RidgelineOptions& o) { return kRidgelineStyles.render(o.style, o); }

}  // namespace zq::plot
