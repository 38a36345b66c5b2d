// The classic bullet: grey track, pale range band, indigo value bar, dark
// target line, label and value text.
#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// Each row is appended from back to front: track and range band, zero line, value bar, target
// line, then the texts. Later elements cover earlier ones, so this order keeps the bar and the
// target visible.
std::string render_bullet_basic(const BulletOptions& o) {
  return render_bullet_rows(o, 320, [](std::string& out, const BulletLayout& l) {
    const int32_t P = l.pitch, L = l.left, T = l.track_width;
    // The track takes 60% of the pitch and the bar 38%, both centred: a pitch of 50 gives 30 and
    // 19 px, starting 10 and 15 px below the row's top.
    const int32_t B = sat_i32(P * 0.6), b = sat_i32(P * 0.38), d = b / 2 + 4;
    for (size_t i = 0; i < l.n; ++i) {
      const BulletScale s = bullet_row_scale(l, i, T);
      const int32_t yr = sat_sum(l.top + static_cast<int64_t>(i) * P);
      const int32_t yB = yr + (P - B) / 2, yb = yr + (P - b) / 2;
      const BulletBar bar = bullet_value_bar(s, L, l.values[i]);
      // A row without a positive range, which includes one not given, gets a band over three
      // quarters of the track. A given range is placed on the row's own scale and stops at the
      // track's end.
      const int32_t wr = l.ranges[i] > 0.0 ? s.at(l.ranges[i]) : sat_i32(T * 0.75);
      // The track and the range band, in one piece.
      char buf[224];
      char* p = put_lit(buf, "<rect");
      p = put_rect_box(p, L, yB, T, B);
      p = put_lit(p, " fill=\"#e5e7eb\" rx=\"3\"/><rect");
      p = put_rect_box(p, L, yB, wr, B);
      p = put_lit(p, " fill=\"#c7d2fe\" rx=\"3\"/>");
      out.append(buf, static_cast<size_t>(p - buf));
      if (s.has_negatives()) svg_write_bullet_zero_line(out, sat_sum(int64_t{L} + s.zero()), yB, sat_sum(int64_t{yB} + B));
      svg_write_data_rect(out, l, i, bar.x, yb, bar.w, b, 0x6366f1, 2, 0.9f);
      if (bullet_marked(l.targets[i])) {
        const int32_t x = sat_sum(int64_t{L} + s.at(l.targets[i]));
        svg_write_target_line(out, x, yB, sat_sum(int64_t{yB} + B), "#1a202c", "2.5");
      }
      svg_write_row_label(out, l, i, yb, b);
      svg_write_small_value(out, l, l.values[i], sat_sum(int64_t{bar.after} + 5), sat_sum(int64_t{yb} + d));
    }
  });
}

}  // namespace zq::plot
