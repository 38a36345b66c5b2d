// Faint tiles outlined in their own colour, with dark labels.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_outlined(const TreemapOptions& o) {
  TreemapStyle s;
  s.bytes_per_item = 220;
  s.label_colour = "#1f2937";
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const uint32_t c = treemap_item_color(l, k);
    out.append(" rx=\"3\" fill=\"");
    push_colour(out, c);
    out.append("\" fill-opacity=\"0.18\" stroke=\"");
    push_colour(out, c);
    out.append("\" stroke-width=\"2\"");
    // 0.82 is 1 - 0.18, so the returned colour is the faint fill as it looks on white, without
    // transparency. Change the fill-opacity above and this share together.
    return mix_toward_white(c, 0.82);
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
