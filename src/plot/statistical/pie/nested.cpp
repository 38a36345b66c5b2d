/*
 * Draws two pies as rings on one centre by calling pie_write_body twice with different layouts.
 * The outer ring goes first, then the inner one, and both write into a single legend column whose
 * next free position is carried from the first call to the second. Slice numbers, hover cards and
 * colours of the inner ring continue after those of the outer, so the two never share one. Slices
 * stay in the order given; sort_order and pull are not read here.
 */
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/pie/core.hpp"
#include "plot/statistical/pie/renderers.hpp"
#include "plot/statistical/pie/style.hpp"

namespace zq::plot {

// Two rings on one centre: the outer ring of the values with its legend, and
// the inner ring of the secondary values filling the outer ring's hole.
std::string pie_render_nested(const PieOptions& o) {
  // With neither ring given, the basic pie has no values either and returns the empty text.
  if (o.values.empty() && o.secondary_values.empty()) return pie_render_basic(o);
  const int32_t W = o.width < 421 ? 420 : o.width;
  const int32_t H = o.height < 321 ? 320 : o.height;
  const double top = o.title.empty() ? 0.0 : 30.0;
  // This one ratio is both the outer ring's hole and the inner ring's radius scale, so changing it
  // moves the two edges together.
  const double hole = o.inner_radius_ratio > 0.0 ? o.inner_radius_ratio : 0.55;
  const std::span<const std::string> inner_names = o.secondary_labels.empty() ? o.labels : o.secondary_labels;

  std::string out;
  out.reserve(2048);
  svg_open(out, W, H);
  pie_write_title(out, W, o.title, o.page_background);
  // One legend column for both rings: the outer ring's entries, a gap, the
  // inner ring's, each ring's slices numbered after the rings before it.
  const size_t outer_count = std::min(o.labels.size(), o.values.size());
  const size_t inner_count = std::min(inner_names.size(), o.secondary_values.size());
  const double legend_x = 0.66 * W;
  // The gap row counts only when both rings have entries: 5 and 3 slices give 9 rows, 5 and none
  // give 5.
  double legend_y = pie_legend_top(top, H - top, outer_count + inner_count + (outer_count && inner_count ? 1 : 0));
  if (!o.values.empty()) {
    PieLayout outer;
    outer.frame_top = top;
    outer.frame_width = W;
    outer.frame_height = H - top;
    outer.inner_ratio = hole;
    outer.legend_placed = true;
    outer.legend_x = legend_x;
    outer.legend_y = legend_y;
    pie_write_body(out, o, o.labels, o.values, {}, outer);
    // Entries are 22 apart. After 5 outer entries the inner ones start 22 x 6 = 132 lower, which
    // leaves one row empty.
    legend_y += 22.0 * static_cast<double>(outer_count + 1);
  }
  if (!o.secondary_values.empty()) {
    PieLayout inner;
    inner.center_text = o.center_text;
    inner.center_subtext = o.center_subtext;
    inner.frame_top = top;
    inner.frame_width = 0.62 * W;
    inner.frame_height = H - top;
    inner.inner_ratio = 0.4;
    inner.radius_scale = hole;
    inner.color_offset = o.values.size();
    inner.pattern_id_offset = static_cast<int64_t>(o.values.size());
    inner.show_legend = false;
    // Cards and series marks count drawn pairs, so the inner ring starts at outer_count: after 5
    // outer slices its first is number 5.
    inner.index_offset = outer_count;
    inner.card_offset = outer_count;
    inner.legend_placed = true;
    inner.legend_x = legend_x;
    inner.legend_y = legend_y;
    pie_write_body(out, o, inner_names, o.secondary_values, {}, inner);
  } else if (!o.center_text.empty()) {
    // Only the inner layout carries the centre text, so without an inner ring it is written here,
    // at 0.31 W, the middle of the 0.62 W frame that ring would have had.
    out.append("<text x=\"");
    push_int(out, sat_i32(0.31 * W));
    out.append("\" y=\"");
    push_int(out, sat_i32(top + 0.52 * (H - top)));
    out.append("\" text-anchor=\"middle\" dominant-baseline=\"central\"");
    pie_push_font(out, {kPieCentre.font.family, kNestedCentreSize, kPieCentre.font.weight});
    out.append(" fill=\"");
    push_colour(out, kPieCentre.ink.on(o.page_background));
    out.append("\">");
    append_xml_escaped(out, o.center_text);
    out.append("</text>");
  }
  out.append("</svg>");
  return out;
}

}  // namespace zq::plot
