// The radar family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

RadarVariant parse_radar_variant(std::string_view word) { return kRadarStyles.parse(word); }

std::string dispatch_radar_style(const RadarOptions& o) { return kRadarStyles.render(o.variant, o); }

}  // namespace zq::plot
