// The thermometer bullet: one vertical tube per row, filled from the bulb in
// proportion to the value, with a target bar across the tube.
#include <algorithm>
#include <cmath>

#include "plot/statistical/bullet/common.hpp"
#include "plot/statistical/bullet/style.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

constexpr uint32_t kBulb = 0x6366f1;
// The bulb's centre stands 46 px above the picture's foot and its radius is
// 6 px more than half the tube: a tube of 80 px at most keeps the bulb in.
constexpr int32_t kWidestTube = 80;

}  // namespace

std::string render_bullet_thermo(const BulletOptions& o) {
  const std::optional<BulletLayout> rows = bullet_layout(o);
  if (!rows) return {};
  const BulletLayout& l = *rows;
  const int64_t n = static_cast<int64_t>(std::min<size_t>(l.n, size_t{1} << 40));
  const int32_t W = std::max(sat_sum(90 * n + 60), o.width), H = o.height;
  const int32_t top = o.title.empty() ? 26 : 50;
  const int32_t col = static_cast<int32_t>((int64_t{W} - 60) / n);
  const int32_t tw = std::min(sat_i32(col * 0.34), kWidestTube), half = tw / 2, m = std::max(half, 4);
  const int32_t B = sat_sum(int64_t{H} - m - 50);
  const int32_t Lt = std::max(sat_sum(int64_t{B} - top), 0);

  const InkText name_ink = ink_text(kThermoName.ink.dark);
  const InkText label_on_bulb = ink_text(text_colour_kept_on(kBulb, kThermoName.ink.dark, 0xffffff));
  std::string svg;
  svg.reserve(1024 + 360 * l.n);
  svg_open(svg, W, H);
  svg_write_plain_title(svg, W, o.title);
  for (size_t i = 0; i < l.n; ++i) {
    const BulletScale s = bullet_row_scale(l, i, Lt);
    const int32_t cx = sat_sum(static_cast<int64_t>(i) * col + col / 2 + 36);
    // The fill runs from the zero level (the bulb's end of the tube unless
    // the row holds negatives) to the value.
    const BulletBar fill = bullet_value_bar(s, 0, l.values[i]);
    svg.append("<rect x=\"");
    push_int(svg, cx - half);
    svg.append("\" y=\"");
    push_int(svg, top);
    svg.append("\" width=\"");
    push_int(svg, tw);
    svg.append("\" height=\"");
    push_int(svg, Lt);
    svg.append("\" fill=\"#e5e7eb\" rx=\"");
    push_int(svg, half);
    svg.append("\"/><rect ");
    append_bullet_data_attrs(svg, l, i);
    svg.append(" x=\"");
    push_int(svg, cx - half);
    svg.append("\" y=\"");
    push_int(svg, sat_sum(int64_t{B} - fill.after));
    svg.append("\" width=\"");
    push_int(svg, tw);
    svg.append("\" height=\"");
    push_int(svg, fill.w);
    svg.append("\" fill=\"#6366f1\" rx=\"");
    push_int(svg, half);
    svg.append("\"/>");
    if (s.has_negatives()) {
      const int32_t z = sat_sum(int64_t{B} - s.zero());
      svg.append("<line");
      push_line_ends(svg, sat_sum(int64_t{cx} - tw), z, sat_sum(int64_t{cx} + tw), z);
      svg.append(" stroke=\"#6b7280\" stroke-width=\"1\"/>");
    }
    svg.append("<circle cx=\"");
    push_int(svg, cx);
    svg.append("\" cy=\"");
    push_int(svg, sat_sum(int64_t{H} - 46));
    svg.append("\" r=\"");
    push_int(svg, m + 6);
    svg.append("\" fill=\"#6366f1\"/>");
    if (bullet_marked(l.targets[i])) {
      const int32_t t = s.at(l.targets[i]);
      svg.append("<line x1=\"");
      push_int(svg, sat_sum(int64_t{cx} - tw));
      svg.append("\" y1=\"");
      push_int(svg, sat_sum(int64_t{B} - t));
      svg.append("\" x2=\"");
      push_int(svg, sat_sum(int64_t{cx} + tw));
      svg.append("\" y2=\"");
      push_int(svg, sat_sum(int64_t{B} - t));
      svg.append("\" stroke=\"#1a202c\" stroke-width=\"2.2\"/>");
    }
    svg.append("<text x=\"");
    push_int(svg, cx);
    svg.append("\" y=\"");
    push_int(svg, sat_sum(int64_t{H} - 26));
    svg.append("\" text-anchor=\"middle\"");
    push_font(svg, kThermoName.font);
    svg.append(" fill=\"");
    // A wide tube's bulb reaches over the label's middle, 16 px below its
    // centre: the label then takes the ink that reads on the bulb.
    svg.append(m + 6 >= 16 ? std::string_view(label_on_bulb) : std::string_view(name_ink));
    svg.append("\">");
    append_cut_label(svg, l.labels[i], 12);
    svg.append("</text>");
  }
  return bullet_finish_page(std::move(svg), o);
}

}  // namespace zq::plot
