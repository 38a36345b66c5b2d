#include "plot/statistical/scatter/labeled.hpp"

#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string scatter_render_labeled(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  // Groups colour the points here; there is no legend.
  const GroupList groups(o.groups, f.n);
  scatter_frame_begin(f, o, sat_sum(int64_t{o.width} - 76));
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.7);
  const uint32_t single = scatter_single_colour(o.color_hex);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      const int32_t g = groups.of(i);
      const uint32_t colour = o.groups.empty() ? single : palette_colour(o.palette, g < 0 ? 0 : static_cast<size_t>(g));
      char* p = put_group_idx(w.begin(48), i);
      w.end(put_lit(p, ">"));
      stamp.write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
      w.lit("</g>");
    }
    // Labels after every marker, so that they lie above all of them.
    const int32_t lift = sat_i32(o.point_size);
    for (size_t i = 0; i < f.n && i < o.labels.size(); ++i) {
      if (o.labels[i].empty()) continue;
      const int32_t ly = sat_sum(int64_t{f.bottom()} - (int64_t{f.rise(o.y[i])} + lift) - 5);
      w.lit("<text x=\"").i32(f.px(o.x[i])).lit("\" y=\"").i32(ly);
      w.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" font-weight=\"600\" "
            "fill=\"#e2e8f0\" stroke=\"#0f172a\" stroke-width=\"3\" paint-order=\"stroke\">");
      w.xml(cut_to_bytes(o.labels[i], 20)).lit("</text>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
