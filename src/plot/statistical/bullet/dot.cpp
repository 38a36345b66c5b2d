// The dot bullet: a thin track, the value as a circle along it, a dashed
// target line, label and value text.
#include <algorithm>

#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_bullet_dot(const BulletOptions& o) {
  return render_bullet_rows(o, 280, [](std::string& out, const BulletLayout& l) {
    const int32_t H = l.pitch, L = l.left, W = l.track_width;
    // The radius grows with the row but stays at least 7: a pitch of 50 gives 11, a pitch of 30
    // would give 6.6 and is raised to 7.
    const int32_t r = sat_i32(std::max(0.22 * H, 7.0));
    for (size_t i = 0; i < l.n; ++i) {
      const BulletScale s = bullet_row_scale(l, i, W);
      const int32_t yc = sat_sum(l.top + static_cast<int64_t>(i) * H + H / 2);
      // A position left of the track is raised to 0, so the circle's centre never falls before the
      // track's start.
      const int32_t xv = sat_sum(int64_t{L} + std::max(s.at(l.values[i]), 0));
      out.append("<rect x=\"");
      push_int(out, L);
      out.append("\" y=\"");
      push_int(out, yc - 3);
      out.append("\" width=\"");
      push_int(out, W);
      out.append("\" height=\"6\" fill=\"#e5e7eb\" rx=\"3\"/>");
      if (s.has_negatives())
        svg_write_bullet_zero_line(out, sat_sum(int64_t{L} + s.zero()), sat_sum(int64_t{yc} - 6), sat_sum(int64_t{yc} + 6));
      if (bullet_marked(l.targets[i])) {
        const int32_t xt = sat_sum(int64_t{L} + s.at(l.targets[i]));
        svg_write_target_line(out, xt, sat_sum(int64_t{yc} - r - 2), sat_sum(int64_t{yc} + r + 2), "#0f172a", "2.2",
                              " stroke-dasharray=\"3 2\"");
      }
      // The row's data attributes go on the circle alone; the track carries none.
      out.append("<circle ");
      append_bullet_data_attrs(out, l, i);
      out.append(" cx=\"");
      push_int(out, xv);
      out.append("\" cy=\"");
      push_int(out, yc);
      out.append("\" r=\"");
      push_int(out, r);
      out.append("\" fill=\"#6366f1\" stroke=\"#fff\" stroke-width=\"2\"/>");
      // There is no bar here, so the label is placed against a 12 px box centred on the track.
      svg_write_row_label(out, l, i, yc - 6, 12);
      svg_write_small_value(out, l, l.values[i], sat_sum(int64_t{xv} + r + 5), sat_sum(int64_t{yc} + 4));
    }
  });
}

}  // namespace zq::plot
