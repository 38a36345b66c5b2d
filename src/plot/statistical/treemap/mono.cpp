// Every tile in the first palette colour, fading along the display order.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_mono(const TreemapOptions& o) {
  TreemapStyle s;
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const size_t n = l.item_indices.size();
    // Four items get 0.95, 0.75, 0.55 and 0.35. A single item is handled apart because n - 1 would
    // divide by zero.
    const double opacity =
        n < 2 ? 0.95 : static_cast<double>(n - 1 - k) / static_cast<double>(n - 1) * 0.6 + 0.35;
    out.append(" rx=\"3\" fill=\"");
    push_colour(out, l.palette[0]);
    out.append("\" fill-opacity=\"");
    push_fixed2(out, opacity);
    out.append("\" stroke=\"#fff\" stroke-width=\"1.5\"");
    // Label ink is chosen against the faded colour, not the full one: at opacity 0.55 the fill is
    // mixed 45 % toward white.
    return mix_toward_white(l.palette[0], 1 - opacity);
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
