// The pyramid: the outline narrows along a straight slope that ends in a
// point at the bottom of the last stage; a large value keeps its edge wider.
#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_funnel_pyramid(const FunnelOptions& o) {
  return render_funnel_stages(o, 260, [&](std::string& out, const FunnelLayout& l) {
    const double n = static_cast<double>(l.count);
    double t = 1.0;
    for (size_t i = 0; i < l.count; ++i) {
      const int64_t c = l.center_x, y = l.top(i), yb = y + l.stage_height;
      const double s = (n - 1.0 - static_cast<double>(i)) / n;
      const double q = ((n - static_cast<double>(i)) * (l.values[i] / l.max_value)) / n;
      const double b = q > s ? q : s;  // NaN and negatives follow the slope
      const int32_t T = l.width_of(t), B = l.width_of(b);
      open_stage_path(out, l, i, i);
      put_point(out, "M ", c - T / 2, y);
      put_point(out, " L ", c + T / 2, y);
      put_point(out, " L ", c + B / 2, yb);
      if (B > 2) put_point(out, " L ", c - B / 2, yb);
      out.append(" Z");
      close_stage_path(out, stage_colour(o, i), "0.92");
      write_stage_texts(out, o, l, i, sat_sum(y + l.stage_height / 2), StageSpan::centred(l, (int64_t{T} + B) / 2),
                        T > 60);
      t = b;
    }
  });
}

}  // namespace zq::plot
