/*
 * Draws bullet rows on three background bands, with the value bar and the target mark over them.
 * The shared row frame builds the layout and opens and closes the page, and the lambda here
 * appends the rows to its string. The stacked and segmented styles run the same code and differ
 * just in the BandStyle they pass.
 */
#include "plot/statistical/bullet/bands.hpp"

#include <algorithm>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

// Where each band ends, as a share of the track width. The bands do not depend on the row's values
// or ranges.
constexpr double kBandEnds[3] = {0.4, 0.75, 1.0};

}  // namespace

std::string render_bullet_bands(const BulletOptions& o, const BandStyle& st) {
  return render_bullet_rows(o, 380, [&](std::string& out, const BulletLayout& l) {
    const int32_t P = l.pitch, L = l.left, T = l.track_width;
    // Heights are shares of the row pitch: a pitch of 50 gives the stacked style bands of 31 px
    // and a bar of 17. The offset dy leads from the bar's top to the value text's baseline.
    const int32_t band_h = sat_i32(st.band_height * P), bar_h = sat_i32(st.bar_height * P), dy = bar_h / 2 + 4;
    for (size_t i = 0; i < l.n; ++i) {
      const BulletScale s = bullet_row_scale(l, i, T);
      const int64_t row_top = l.top + static_cast<int64_t>(i) * P;
      const int32_t band_y = sat_sum(row_top + (P - band_h) / 2), bar_y = sat_sum(row_top + (P - bar_h) / 2);
      int32_t prev = 0;
      for (int b = 0; b < 3; ++b) {
        // On a 740 px track the bands end at 296, 555 and 740. Gapped, the second starts 297 px in
        // and is 257 wide; the minimum of 1 keeps a width above zero on very short tracks.
        const int32_t end = sat_i32(T * kBandEnds[b]);
        const int32_t x = sat_sum(int64_t{L} + prev + (st.gapped ? 1 : 0));
        const int32_t w = st.gapped ? std::max(end - prev - 2, 1) : end - prev;
        out.append("<rect x=\"");
        push_int(out, x);
        out.append("\" y=\"");
        push_int(out, band_y);
        out.append("\" width=\"");
        push_int(out, w);
        out.append("\" height=\"");
        push_int(out, band_h);
        out.append("\" fill=\"");
        out.append(st.fills[b]);
        out.append(st.gapped ? "\" rx=\"3\"/>" : "\"/>");
        prev = end;
      }
      if (s.has_negatives())
        svg_write_bullet_zero_line(out, sat_sum(int64_t{L} + s.zero()), band_y, sat_sum(int64_t{band_y} + band_h));
      const BulletBar bar = bullet_value_bar(s, L, l.values[i]);
      svg_write_data_rect(out, l, i, bar.x, bar_y, bar.w, bar_h, st.bar_colour, 2, 0.92f);
      // A target beyond the scale's maximum is drawn at the track's end, because the scale holds
      // its offsets within the track.
      if (bullet_marked(l.targets[i])) {
        const int32_t tx = sat_sum(int64_t{L} + s.at(l.targets[i]));
        svg_write_target_line(out, tx, sat_sum(int64_t{band_y} - st.tick_reach),
                              sat_sum(int64_t{band_y} + band_h + st.tick_reach), st.tick_stroke, "2.6");
      }
      svg_write_row_label(out, l, i, bar_y, bar_h);
      svg_write_small_value(out, l, l.values[i], sat_sum(int64_t{bar.after} + 5), sat_sum(int64_t{bar_y} + dy));
    }
  });
}

std::string render_bullet_stacked(const BulletOptions& o) {
  static constexpr BandStyle kStacked{0.62, 0.34, {"#cbd5e1", "#e0e7ff", "#c7d2fe"}, false, 0x1e293b, 2, "#dc2626"};
  return render_bullet_bands(o, kStacked);
}

std::string render_bullet_segmented(const BulletOptions& o) {
  static constexpr BandStyle kSegmented{0.6, 0.32, {"#fca5a5", "#fcd34d", "#86efac"}, true, 0x111827, 3, "#0f172a"};
  return render_bullet_bands(o, kSegmented);
}

}  // namespace zq::plot
