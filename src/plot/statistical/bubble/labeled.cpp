#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

namespace {

// The label above the circle's top, cut to 18 bytes at a character boundary.
void write_label(std::string& out, std::string_view text, int32_t cx, int32_t cy, double r) {
  out.append("<text x=\"");
  push_int(out, cx);
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{cy} - sat_i32(r) - 4));
  out.append("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" font-weight=\"600\" "
             "fill=\"#e2e8f0\" stroke=\"#0f172a\" stroke-width=\"3\" paint-order=\"stroke\">");
  append_xml_escaped(out, cut_to_bytes(text, 18));
  out.append("</text>");
}

}  // namespace

std::string render_bubble_labeled(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleBasicMargin);
  const GroupList groups(o.categories, f->count());
  const uint32_t base = o.color_hex == 0 ? 0x6366F1u : o.color_hex;
  const std::string width = fixed2_text(o.stroke_width);
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      char* p = put_lit(w.begin(40), "<circle data-idx=\"");
      p = put_u64(p, i);
      *p++ = '"';
      w.end(p);
      write_bubble_geometry(w, *f, o, i);
      const int32_t k = groups.of(i);
      const uint32_t colour = o.categories.empty() ? base : palette_colour(o.palette, k > 0 ? size_t(k) : 0);
      write_bubble_paint(w, colour, "0.55", width);
    }
  }
  for (size_t i : f->e.order) {
    if (i >= o.labels.size() || o.labels[i].empty()) continue;
    write_label(f->canvas.out, o.labels[i], f->cx(o.x_values[i]), f->cy(o.y_values[i]), f->radius(o, o.sizes[i]));
  }
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
