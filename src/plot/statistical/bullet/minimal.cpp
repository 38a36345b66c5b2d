// The minimal bullet: a hairline track, a thin value bar, a target tick.
#include <algorithm>

#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_bullet_minimal(const BulletOptions& o) {
  return render_bullet_rows(o, 240, [](std::string& out, const BulletLayout& l) {
    const int32_t P = l.pitch, L = l.left, T = l.track_width;
    // The bar is at least 4 px thick: a pitch of 100 gives 18, a pitch of 20 would give 3.6 and is
    // raised to 4. Half of it, hb, puts the hairline at the bar's middle.
    const int32_t bt = sat_i32(std::max(0.18 * P, 4.0)), hb = bt / 2;
    for (size_t i = 0; i < l.n; ++i) {
      const BulletScale s = bullet_row_scale(l, i, T);
      const int32_t bar_y = sat_sum(l.top + static_cast<int64_t>(i) * P + (P - bt) / 2);
      const int32_t cy = sat_sum(int64_t{bar_y} + hb);
      const BulletBar bar = bullet_value_bar(s, L, l.values[i]);
      // The hairline spans the whole track and is written before the bar, so the bar lies over it.
      out.append("<line");
      push_line_ends(out, L, cy, sat_sum(int64_t{L} + T), cy);
      out.append(" stroke=\"#e2e8f0\" stroke-width=\"1\"/>");
      if (s.has_negatives())
        svg_write_bullet_zero_line(out, sat_sum(int64_t{L} + s.zero()), bar_y - 3, sat_sum(int64_t{bar_y} + bt + 3));
      svg_write_data_rect(out, l, i, bar.x, bar_y, bar.w, bt, 0x6366f1, hb, 1.0f);
      if (bullet_marked(l.targets[i])) {
        const int32_t tx = sat_sum(int64_t{L} + s.at(l.targets[i]));
        // Reaches 6 px past the bar at both ends, against 3 px for the zero line, so the target
        // stands out as the taller mark.
        svg_write_target_line(out, tx, bar_y - 6, sat_sum(int64_t{bar_y} + bt + 6), "#0f172a", "2");
      }
      svg_write_row_label(out, l, i, bar_y, bt);
      // The baseline sits 4 px below the hairline, and the text starts 5 px after the bar's end.
      svg_write_small_value(out, l, l.values[i], sat_sum(int64_t{bar.after} + 5), sat_sum(int64_t{cy} + 4));
    }
  });
}

}  // namespace zq::plot
