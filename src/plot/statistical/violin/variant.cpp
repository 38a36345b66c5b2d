// The violin family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/violin/variant.hpp"

namespace zq::plot {

ViolinStyle violin_parse_variant(std::string_view word) { return kViolinStyles.parse(word); }

std::string violin_render_variant(const ViolinOptions& o) { return kViolinStyles.render(o.style, o); }

}  // namespace zq::plot
