// The inverted funnel: the stages in reverse order from the top, each row's
// upper edge continuing the row above (the top row is a rectangle).
#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_funnel_inverted(const FunnelOptions& o) {
  return render_funnel_stages(o, 260, [&](std::string& out, const FunnelLayout& l) {
    const size_t n = l.count;
    double t = l.ratio(n - 1);
    for (size_t r = 0; r < n; ++r) {
      const size_t k = n - 1 - r;
      const int64_t c = l.center_x, y = l.top(r), yb = y + l.stage_height;
      const double f = l.ratio(k);
      const int32_t T = l.width_of(t), B = l.width_of(f);
      open_stage_path(out, l, k, k);
      put_point(out, "M ", c - T / 2, y);
      put_point(out, " L ", c + T / 2, y);
      put_point(out, " L ", c + B / 2, yb);
      put_point(out, " L ", c - B / 2, yb);
      out.append(" Z");
      close_stage_path(out, stage_colour(o, k), "0.9");
      write_stage_texts(out, o, l, k, sat_sum(y + l.stage_height / 2), StageSpan::centred(l, (int64_t{T} + B) / 2), true,
                        r);
      t = f;
    }
  });
}

}  // namespace zq::plot
