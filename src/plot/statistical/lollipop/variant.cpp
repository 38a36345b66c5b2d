// The lollipop family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/lollipop/options.hpp"

namespace zq::plot {

LollipopVariant lollipop_parse_variant(std::string_view word) { return kLollipopStyles.parse(word); }

std::string lollipop_render_variant(const LollipopOptions& o) { return kLollipopStyles.render(o.variant, o); }

}  // namespace zq::plot
