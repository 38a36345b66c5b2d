// The kde family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

KdeStyle parse_kde_variant(std::string_view word) { return kKdeStyles.parse(word); }

std::string dispatch_kde_style(const KdeOptions& o) { return kKdeStyles.render(o.style, o); }

}  // namespace zq::plot
