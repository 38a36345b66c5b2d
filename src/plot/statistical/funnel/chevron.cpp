// The chevron funnel: centred arrows with a 16-unit point and notch; each row
// depends on its own value only.
#include <algorithm>

#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_funnel_chevron(const FunnelOptions& o) {
  return render_funnel_stages(o, 280, [&](std::string& out, const FunnelLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      const int64_t c = l.center_x, y = l.top(i), ym = y + l.stage_height / 2, yb = y + l.stage_height;
      const int64_t hw = l.width_of(l.ratio(i)) / 2, xl = c - hw, xr = c + hw;
      open_stage_path(out, l, i, i);
      put_point(out, "M ", xl, y);
      put_point(out, " L ", xr - 16, y);
      put_point(out, " L ", xr, ym);
      put_point(out, " L ", xr - 16, yb);
      put_point(out, " L ", xl, yb);
      put_point(out, " L ", xl + 16, ym);
      out.append(" Z");
      close_stage_path(out, stage_colour(o, i), "0.92");
      // From the notch to the point; past each other on a stage under 16 px wide.
      write_stage_texts(out, o, l, i, sat_sum(ym), {std::min(xl + 16, xr), std::max(xl + 16, xr)});
    }
  });
}

}  // namespace zq::plot
