// Tiles coloured by value from deep blue (smallest) to red (largest).
#include <algorithm>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_heat(const TreemapOptions& o) {
  // Both lambdas share these by reference: `before` sets them once the layout exists, then `paint`
  // reads them for each tile.
  double lo = 0, range = 1;
  TreemapStyle s;
  s.before = [&](std::string&, const TreemapLayout& l) {
    const auto [min, max] = std::minmax_element(l.item_values.begin(), l.item_values.end());
    lo = *min;
    // The floor keeps the division below defined when all values are equal; t is then 0 and every
    // tile takes the low colour.
    range = std::max(*max - *min, 1e-9);
  };
  s.paint = [&](std::string& out, const TreemapLayout& l, size_t k) {
    double t = (l.item_values[k] - lo) / range;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Truncated channels; a NaN share (infinite values) gives 0.
    const auto red = static_cast<uint32_t>(sat_i32(30 + 190 * t));
    // Halfway, at t = 0.5, the channels are 125, 48 and 88.
    const auto green = static_cast<uint32_t>(sat_i32(58 - 20 * t));
    const auto blue = static_cast<uint32_t>(sat_i32(138 - 100 * t));
    const uint32_t c = red << 16 | green << 8 | blue;
    out.append(" rx=\"2");
    treemap_write_fill(out, c);
    out.append("\" stroke=\"#0f172a\" stroke-width=\"0.5\"");
    return c;
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
