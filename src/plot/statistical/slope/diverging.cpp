// The diverging slope: each row's change as a bar growing from a centre
// line, right for a rise and left for a fall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/slope/common.hpp"

namespace zq::plot {

namespace {

void open_text(std::string& out, const FontRole& font, int64_t x, int32_t y, std::string_view anchor) {
  out.append("<text x=\"");
  push_int(out, sat_sum(x));
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{y} + 4));
  out.append("\" text-anchor=\"");
  out.append(anchor);
  out.push_back('"');
  push_font(out, font);
}

}  // namespace

std::string slope_render_diverging(const SlopeOptions& o) {
  // The rows stand between the columns of the frame: no side labels widen it.
  auto keep_columns = [](SlopeLayout&) {};
  return render_slope(o, 430, false, keep_columns, [&](std::string& out, const SlopeLayout& l) {
    std::vector<double> change(l.count);
    double largest = 0.0;
    for (size_t i = 0; i < l.count; ++i) {
      change[i] = l.right_values[i] - l.left_values[i];
      if (std::fabs(change[i]) > largest) largest = std::fabs(change[i]);
    }
    const double divisor = largest > 1e-12 ? largest : 1e-12;
    const int64_t centre = o.width / 2;
    const double half_span = static_cast<double>((int64_t{l.x_right} - l.x_left) / 2 - 30);
    // The rows share the band, however many there are.
    double pitch = static_cast<double>(l.plot_height) / static_cast<double>(l.count);
    if (l.plot_height <= 0) pitch = 8.0;
    // Texts of rows closer than their line height would cover each other:
    // every step-th row carries them (its bar and card stay).
    const size_t step = pitch >= 11.0 ? 1 : static_cast<size_t>(std::ceil(11.0 / pitch));
    // A change text at a bar's end lies over the bars of the rows beside
    // it once rows are thinner than half its height: then only the cards
    // carry the changes.
    const bool changes = pitch >= 5.0;
    const ValueTextForm form = value_text_form(change);

    out.append("<line");
    push_line_ends(out, sat_sum(centre), l.top, sat_sum(centre), sat_sum(int64_t{l.top} + l.plot_height));
    out.append(" stroke=\"#94a3b8\" stroke-width=\"1.4\" stroke-dasharray=\"4,3\"/><text x=\"");
    push_int(out, sat_sum(centre));
    out.append("\" y=\"");
    push_int(out, sat_sum(int64_t{l.top} - 10));
    out.append("\" text-anchor=\"middle\"");
    out.append(TextLook(kSlopeHeaderText.font, kSlopeHeaderText.ink.dark).spaced());
    out.append(">&#916; (");
    append_xml_escaped(out, o.right_label);
    out.append(" - ");
    append_xml_escaped(out, o.left_label);
    out.append(")</text>");

    // Row names and changes in the category role's font.
    const TextRole& row = style_record().category;
    // The changes are data: the bar's hue, as dark as reads at 3:1 on the page.
    const InkText rise_ink = ink_text(data_ink(*css_colour(kSlopeRise), page_background()));
    const InkText fall_ink = ink_text(data_ink(*css_colour(kSlopeFall), page_background()));
    for (size_t i = 0; i < l.count; ++i) {
      const double d = change[i];
      const int64_t row_top = sat_i32(static_cast<double>(i) * pitch);
      const int64_t row_bottom = sat_i32(static_cast<double>(i + 1) * pitch);
      const int64_t length = sat_i32(std::fabs(d / divisor) * half_span);
      const bool rising = d >= 0.0;
      const std::string_view colour = rising ? kSlopeRise : kSlopeFall;
      const int32_t middle = sat_sum((2 * int64_t{l.top} + row_top + row_bottom) / 2);
      slope_open_row_mark(out, "rect", l, i);
      out.append(" x=\"");
      push_int(out, sat_sum(rising ? centre : centre - length));
      out.append("\" y=\"");
      push_int(out, sat_sum(l.top + row_top + 2));
      out.append("\" width=\"");
      push_int(out, sat_sum(std::max<int64_t>(length, 1)));
      out.append("\" height=\"");
      push_int(out, sat_sum(std::max<int64_t>(row_bottom - row_top - 4, 2)));
      out.append("\" rx=\"3\" fill=\"");
      out.append(colour);
      out.append("\" opacity=\"0.85\"/>");
      if (i % step != 0) continue;
      open_text(out, row.font, rising ? centre - 8 : centre + 8, middle, rising ? "end" : "start");
      out.append(" fill=\"");
      push_colour(out, row.ink.dark);
      out.append("\">");
      append_cut_label(out, l.labels[i], 14);
      out.append("</text>");
      if (!changes) continue;
      open_text(out, row.font, rising ? centre + 6 + length : centre - length - 6, middle, rising ? "start" : "end");
      out.append(" font-weight=\"700\" fill=\"");
      out.append(rising ? std::string_view(rise_ink) : std::string_view(fall_ink));
      out.append("\">");
      if (d > 0.0) out.push_back('+');
      form.write(out, d);  // writes the "-" of a fall itself
      out.append("</text>");
    }
  });
}

}  // namespace zq::plot
