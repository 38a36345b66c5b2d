// The dumbbell family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/dumbbell/options.hpp"

namespace zq::plot {

DumbbellStyle dumbbell_parse_variant(std::string_view word) { return kDumbbellStyles.parse(word); }

std::string dumbbell_render_variant(const DumbbellOptions& o) { return kDumbbellStyles.render(o.style, o); }

}  // namespace zq::plot
