// The rounded funnel: joined trapezoids whose four corners are bridged by
// quadratic curves 10 units long.
#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// Each stage is one closed path, traced clockwise from its top left corner, with coordinates in 64
// bits so that adding widths and offsets cannot overflow int32_t.
std::string render_funnel_rounded(const FunnelOptions& o) {
  return render_funnel_stages(o, 320, [&](std::string& out, const FunnelLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      const int64_t c = l.center_x, y = l.top(i), yb = y + l.stage_height;
      // The top edge takes the previous stage's ratio and the first stage starts at 1.0, so
      // neighbours meet at equal widths: ratios 0.9, 0.6, 0.3 give tops 1.0, 0.9, 0.6.
      const int32_t t = l.width_of(i == 0 ? 1.0 : l.ratio(i - 1)), w = l.width_of(l.ratio(i));
      const int64_t lt = c - t / 2, rt = c + t / 2, lb = c - w / 2, rb = c + w / 2;
      open_stage_path(out, l, i, i);
      put_point(out, "M ", lt + 10, y);
      put_point(out, " L ", rt - 10, y);
      // Q takes the true corner as its control point, and the pair after it is where the curve
      // ends.
      put_point(out, " Q ", rt, y);
      put_point(out, " ", rt, y + 10);
      put_point(out, " L ", rb, yb - 10);
      put_point(out, " Q ", rb, yb);
      put_point(out, " ", rb - 10, yb);
      put_point(out, " L ", lb + 10, yb);
      put_point(out, " Q ", lb, yb);
      put_point(out, " ", lb, yb - 10);
      put_point(out, " L ", lt, y + 10);
      put_point(out, " Q ", lt, y);
      put_point(out, " ", lt + 10, y);
      out.append(" Z");
      close_stage_path(out, stage_colour(o, i), "0.92");
      // The mean of both edges is the width half way down, where the text sits: 600 and 300 give
      // 450.
      write_stage_texts(out, o, l, i, sat_sum(y + l.stage_height / 2), StageSpan::centred(l, (int64_t{t} + w) / 2));
    }
  });
}

}  // namespace zq::plot
