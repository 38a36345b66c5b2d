/*
 * Draws a scatter plot in one colour, with one marker shape stamped at each point between the
 * shared frame's begin and finish steps.
 */
#include "plot/statistical/scatter/basic.hpp"

#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

std::string scatter_render_basic(const ScatterOptions& o) {
  ScatterFrame f = scatter_frame_of(o);
  if (f.n == 0) return {};
  scatter_frame_begin(f, o, kScatterPlainRight);
  const uint32_t colour = scatter_single_colour(o.color_hex);
  const MarkerStamp stamp(scatter_marker_shape(o.symbol), o.point_size, o.stroke_width, 0.75);
  {
    // The writer's scope ends before scatter_frame_finish uses the same output string.
    MarkWriter w(f.canvas.out);
    write_stamped_points(w, f, o, stamp, colour);
  }
  return scatter_frame_finish(f, o);
}

}  // namespace zq::plot
