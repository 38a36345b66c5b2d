// Tiles shrunk by 4 px on every side and groups inset by 6, leaving gaps.
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_gapped(const TreemapOptions& o) {
  TreemapStyle s;
  s.inset = 6;
  s.gap_tiles = true;
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const uint32_t c = treemap_item_color(l, k);
    out.append(" rx=\"6");
    treemap_write_fill(out, c);
    out.push_back('"');
    return c;
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
