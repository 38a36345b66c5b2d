// The compare bullet: the value bar over a ghost bar of the prior value
// (the comparison, else the range entry), with a target tick.
#include <algorithm>

#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_bullet_compare(const BulletOptions& o) {
  return render_bullet_rows(o, 340, [](std::string& out, const BulletLayout& l) {
    const int32_t P = l.pitch, L = l.left, T = l.track_width;
    // Heights are shares of the row pitch: at a pitch of 100 the band is 50 high, the bar 32 and
    // dy 20, which puts the value text's baseline 4 px below the bar's middle.
    const int32_t band_h = sat_i32(0.5 * P), bar_h = sat_i32(0.32 * P), dy = bar_h / 2 + 4;
    auto band = [&](int32_t y, int32_t w, const char* fill) {
      out.append("<rect x=\"");
      push_int(out, L);
      out.append("\" y=\"");
      push_int(out, y);
      out.append("\" width=\"");
      push_int(out, w);
      out.append("\" height=\"");
      push_int(out, band_h);
      out.append("\" fill=\"");
      out.append(fill);
      out.append("\" rx=\"3\"/>");
    };
    for (size_t i = 0; i < l.n; ++i) {
      const BulletScale s = bullet_row_scale(l, i, T);
      // Widened before the multiplication, so a large row index cannot overflow 32 bits.
      const int64_t row_top = l.top + static_cast<int64_t>(i) * P;
      const int32_t band_y = sat_sum(row_top + (P - band_h) / 2), bar_y = sat_sum(row_top + (P - bar_h) / 2);
      // SVG paints in document order: the track goes first, or it would cover the ghost, the zero
      // line and the value bar.
      band(band_y, T, "#e5e7eb");
      // A comparison that is zero, negative or NaN gives way to the range: comparison 0 with range
      // 70 puts the ghost at 70. If the range is not positive either, the row has no ghost.
      const double g = l.comparisons[i] > 0.0 ? l.comparisons[i] : l.ranges[i];
      if (g > 0.0) band(band_y, s.at(g), "#cbd5e1");
      if (s.has_negatives())
        svg_write_bullet_zero_line(out, sat_sum(int64_t{L} + s.zero()), band_y, sat_sum(int64_t{band_y} + band_h));
      const BulletBar bar = bullet_value_bar(s, L, l.values[i]);
      svg_write_data_rect(out, l, i, bar.x, bar_y, bar.w, bar_h, 0x6366f1, 2, 0.95f);
      if (bullet_marked(l.targets[i])) {
        const int32_t tx = sat_sum(int64_t{L} + s.at(l.targets[i]));
        svg_write_target_line(out, tx, band_y - 2, sat_sum(int64_t{band_y} + band_h + 2), "#dc2626", "2.4");
      }
      svg_write_row_label(out, l, i, bar_y, bar_h);
      svg_write_small_value(out, l, l.values[i], sat_sum(int64_t{bar.after} + 5), sat_sum(int64_t{bar_y} + dy));
    }
  });
}

}  // namespace zq::plot
