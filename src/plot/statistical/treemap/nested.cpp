// Each group framed and titled under its tiles (groups inset by 14 px).
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/treemap/common.hpp"

namespace zq::plot {

std::string render_treemap_nested(const TreemapOptions& o) {
  TreemapStyle s;
  s.inset = 14;
  s.bytes_per_item = 240;
  s.before = [](std::string& out, const TreemapLayout& l) {
    if (!l.grouped) return;
    // A group's name on its frame, in the on-mark role's font.
    const FontRole& group_font = style_record().on_mark.font;
    for (const TreemapGroupFrame& g : l.group_frames) {
      const auto it = l.group_colors.find(g.name);
      const uint32_t c = it == l.group_colors.end() ? l.palette[0] : it->second;
      const TileRect& r = g.rect;
      out.append("<rect");
      treemap_write_tile_rect(out, {r.x - 8, r.y - 22, r.width + 16, r.height + 30});
      out.append(" rx=\"6\" fill=\"");
      push_colour(out, c);
      out.append("\" fill-opacity=\"0.10\" stroke=\"");
      push_colour(out, c);
      out.append("\" stroke-width=\"1.4\"/><text x=\"");
      push_fixed2(out, r.x + 2);
      out.append("\" y=\"");
      push_fixed2(out, r.y - 8);
      // The group's colour while it reads on the frame's tint, else dark.
      out.push_back('"');
      push_font(out, group_font);
      out.append(" fill=\"");
      push_colour(out, text_colour_kept_on(mix_toward_white(c, 0.9), c, 0x1f2937));
      out.append("\" pointer-events=\"none\">");
      append_xml_escaped(out, g.name);
      out.append("</text>");
    }
  };
  s.paint = [](std::string& out, const TreemapLayout& l, size_t k) {
    const uint32_t c = treemap_item_color(l, k);
    out.append(" rx=\"3\" fill=\"");
    push_colour(out, c);
    out.append("\" stroke=\"#fff\" stroke-width=\"1.5\"");
    return c;
  };
  return render_treemap_tiles(o, s);
}

}  // namespace zq::plot
