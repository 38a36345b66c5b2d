// The progress bullet: a thick rounded bar filled with a gradient in
// proportion to the value's share, the share as a percentage, a target line.
#include <algorithm>
#include <cmath>

#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/bullet/style.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

std::string render_bullet_progress(const BulletOptions& o) {
  return render_bullet_rows(o, 360, [](std::string& out, const BulletLayout& l) {
    const int32_t H = l.pitch, L = l.left, W = l.track_width;
    // At least 14 px thick: a pitch of 40 gives 20, a pitch of 20 would give 10 and is raised to
    // 14. R, half of that, rounds the bar's ends.
    const int32_t B = sat_i32(std::max(0.5 * H, 14.0)), R = B / 2;
    // Written once before the rows, since each fill refers to it by id and an id must be unique in
    // the document. Its default units follow the filled shape, so even a short fill runs through
    // both colours.
    out.append("<defs><linearGradient id=\"zq-bp-grad\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0%\" "
               "stop-color=\"#6366F1\"/><stop offset=\"100%\" stop-color=\"#22D3EE\"/></linearGradient></defs>");
    for (size_t i = 0; i < l.n; ++i) {
      const double m = bullet_row_max(l, i);
      const int32_t yb = sat_sum(l.top + static_cast<int64_t>(i) * H + (H - B) / 2);
      double share = l.values[i] / m;
      // A value over the maximum counts as full: 150 of 120 reads 100%. NaN, as from 0 / 0, also
      // becomes 1; it needs its own test because NaN > 1.0 is false.
      if (std::isnan(share) || share > 1.0) share = 1.0;
      // The bar cannot run below empty; the share text keeps a negative share.
      const double f = share < 0.0 ? 0.0 : share;
      const int32_t F = sat_i32(W * f);
      // Draws the full-width track for false and the row's fill, with its data attributes, for
      // true.
      auto bar = [&](bool data) {
        out.append("<rect ");
        if (data) {
          append_bullet_data_attrs(out, l, i);
          out.push_back(' ');
        }
        out.append("x=\"");
        push_int(out, L);
        out.append("\" y=\"");
        push_int(out, yb);
        out.append("\" width=\"");
        // A fill under 3 px is drawn 2 px wide, so an empty or negative row still has a visible
        // mark.
        push_int(out, data ? (F >= 3 ? F : 2) : W);
        out.append("\" height=\"");
        push_int(out, B);
        out.append(data ? "\" fill=\"url(#zq-bp-grad)\" rx=\"" : "\" fill=\"#e5e7eb\" rx=\"");
        push_int(out, R);
        out.append("\"/>");
      };
      // The track must come first, or it would hide the fill.
      bar(false);
      bar(true);
      out.append("<text x=\"");
      push_int(out, sat_sum(int64_t{L} + W / 2));
      out.append("\" y=\"");
      push_int(out, sat_sum(int64_t{yb} + R + 5));
      out.append("\" text-anchor=\"middle\"");
      push_font(out, kProgressShare.font);
      out.append(" fill=\"");
      push_colour(out, kProgressShare.ink.dark);
      out.append("\">");
      push_value_text(out, 100.0 * share);
      out.append("%</text>");
      if (l.targets[i] > 0.0) {
        // Uses a scale from zero to m, the same base as the share, so the line can be compared
        // with the fill's end.
        const int32_t xt = sat_sum(int64_t{L} + BulletScale{0.0, m, W}.at(l.targets[i]));
        svg_write_target_line(out, xt, yb - 3, sat_sum(int64_t{yb} + B + 3), "#0f172a", "2.4");
      }
      svg_write_row_label(out, l, i, yb, B);
    }
  });
}

}  // namespace zq::plot
