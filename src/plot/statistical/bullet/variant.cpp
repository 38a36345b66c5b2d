// The bullet family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/bullet/options.hpp"

namespace zq::plot {

BulletStyle bullet_parse_variant(std::string_view word) { return kBulletStyles.parse(word); }

std::string bullet_render_variant(const BulletOptions& o) { return kBulletStyles.render(o.variant, o); }

}  // namespace zq::plot
