// Rounded tiles in their palette or group colour with a white outline.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_basic(const TreemapOptions& o) {
  TreemapStyle s;
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const uint32_t c = treemap_item_color(l, k);
    out.append(" rx=\"4");
    treemap_write_fill(out, c);
    out.append("\" stroke=\"#fff\" stroke-width=\"2\"");
    return c;
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
