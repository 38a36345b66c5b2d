#include "plot/statistical/scatter/basic.hpp"

#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string scatter_render_basic(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  scatter_frame_begin(f, o, sat_sum(int64_t{o.width} - 76));
  const uint32_t colour = scatter_single_colour(o.color_hex);
  const MarkerPaint paint{colour, colour, o.stroke_width, 0.75};
  const MarkerShape shape = scatter_marker_shape(o.symbol);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      write_point_group_start(w, i, o.x[i], o.y[i], o.labels);
      scatter_write_marker(w, shape, f.px(o.x[i]), f.py(o.y[i]), o.point_size, paint);
      w.lit("</g>");
    }
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
