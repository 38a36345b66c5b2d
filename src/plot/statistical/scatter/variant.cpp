/*
 * Parses and renders styles through the one table kScatterStyles, so both agree on the set of
 * styles, while the plain renderer picks basic or categorical by whether groups are given.
 */
#include "plot/statistical/scatter/variant.hpp"

#include "plot/statistical/scatter/basic.hpp"
#include "plot/statistical/scatter/categorical.hpp"

namespace zq::plot {

ScatterStyle scatter_parse_variant(std::string_view word) { return kScatterStyles.parse(word); }

std::string scatter_render_plain(const ScatterOptions& o) {
  return o.groups.empty() ? scatter_render_basic(o) : scatter_render_categorical(o);
}

std::string scatter_render_variant(const ScatterOptions& o) { return kScatterStyles.render(o.style, o); }

}  // namespace zq::plot
