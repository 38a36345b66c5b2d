#include "plot/statistical/scatter/categorical.hpp"

#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string scatter_render_categorical(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  const GroupList groups(o.groups, f.n);
  scatter_frame_begin(f, o, groups.empty() ? kScatterPlainRight : kScatterLegendRight);
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.75);
  {
    MarkWriter w(f.canvas.out);
    for (size_t i = 0; i < f.n; ++i) {
      // A point without a group keeps the first colour but no data-series,
      // so no legend entry hides it.
      const int32_t g = groups.of(i);
      char* p = put_group_idx(w.begin(160), i);
      if (g >= 0) {
        p = put_lit(p, " data-series=\"");
        p = put_int(p, g);
        *p++ = '"';
      }
      if (f.kept()) {
        w.end(put_data_xy(p, o.x[i], o.y[i]));
      } else {
        w.end(p);
        write_data_xy(w, f, o.x[i], o.y[i]);
      }
      end_group_start(w, o.groups, i);
      const uint32_t colour = palette_colour(o.palette, g < 0 ? 0 : static_cast<size_t>(g));
      stamp.write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
      w.lit("</g>");
    }
  }
  // One column at the right while it fits, else wrapped or ending in "+N more".
  const auto names = groups.names();
  svg_write_legend_column(f.canvas.out, names, o.palette, sat_sum(int64_t{o.width} - 130), 42, 20, 20, o.width,
                          o.height);
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
