// Square tiles edge to edge, fill only.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_flat(const TreemapOptions& o) {
  TreemapStyle s;
  s.bytes_per_item = 180;
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const uint32_t c = treemap_item_color(l, k);
    // The tile writer has already closed the height attribute, so fill is written whole here;
    // treemap_write_fill would begin with a stray quote.
    out.append(" fill=\"");
    push_colour(out, c);
    out.push_back('"');
    return c;
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
