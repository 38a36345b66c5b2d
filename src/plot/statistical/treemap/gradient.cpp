// Every tile shaded from its full colour at the top to 55 % at the foot.
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_gradient(const TreemapOptions& o) {
  TreemapStyle s;
  s.bytes_per_item = 320;
  s.before = [](std::string& out, const TreemapLayout& l) {
    out.append("<defs>");
    for (size_t k = 0; k < l.item_indices.size(); ++k) {
      const uint32_t c = treemap_item_color(l, k);
      const GradientStop stops[] = {{"0%", c, "1"}, {"100%", c, "0.55"}};
      svg_write_linear_gradient(out, "tmg-", k, GradientDirection::Down, stops);
    }
    out.append("</defs>");
  };
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    out.append(" rx=\"3\" fill=\"url(#tmg-");
    push_u64(out, k);
    out.append(")\" stroke=\"rgba(255,255,255,0.5)\" stroke-width=\"1\"");
    // The labels sit mid-tile, where the shade is at 77.5 %.
    return mix_toward_white(treemap_item_color(l, k), 0.225);
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
