/*
 * Turns chart options into sorted items, a measured canvas and finished SVG text for the lollipop
 * renderers. A renderer first gets its items, which fix the drawing order, then opens a canvas,
 * appends marks to the canvas string and hands that string over to be closed as a page. For
 * upright plots the column frame joins the early steps: the value scale settles the left margin,
 * that margin settles the label fit and so the bottom margin, and only then can the canvas open.
 */
#include "plot/statistical/lollipop/common.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

// Labels and groups are held as string views, so the texts they are taken from must outlive the
// returned items.
std::optional<LollipopItems> lollipop_apply_sort(const LollipopOptions& o) {
  const size_t n = std::min(o.labels.size(), o.values.size());
  if (n == 0) return std::nullopt;
  LollipopItems it;
  it.count = n;
  it.order = draw_order(n, o.values, o.labels, o.sort_order);
  // Groups count only when their number equals n exactly: with 5 labels, 4 values and 5 groups, n
  // is 4, the groups are ignored and colours go by index.
  const bool grouped = o.color_groups.size() == n;
  it.labels.resize(n);
  it.values.resize(n);
  if (grouped) it.groups.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = it.order.at(i);
    it.labels[i] = o.labels[k];
    it.values[i] = o.values[k];
    if (grouped) it.groups[i] = o.color_groups[k];
  }
  if (grouped) {
    // One map per chart from a group to its first-appearance position, so
    // colouring and panelling stay linear in the items.
    std::unordered_map<std::string_view, size_t> position;
    position.reserve(n);
    it.group_of.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // The size of group_names is read before a new name is pushed, so it is that name's own
      // position: groups b, a, b give group_of 0, 1, 0 and names b, a.
      const auto [at, added] = position.try_emplace(it.groups[i], it.group_names.size());
      if (added) it.group_names.push_back(it.groups[i]);
      it.group_of[i] = at->second;
    }
  }
  it.min = std::numeric_limits<double>::infinity();
  it.max = -std::numeric_limits<double>::infinity();
  for (double v : it.values) {
    // Both comparisons are false for NaN, which therefore never becomes a bound.
    if (v < it.min) it.min = v;
    if (v > it.max) it.max = v;
  }
  it.form = value_text_form(std::span(it.values).first(n));
  return it;
}

int32_t lollipop_inset(const LollipopOptions& o, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return plot_inset(o.view_margin, int64_t{o.width} - left - right, int64_t{o.height} - top - bottom);
}

LollipopCanvas lollipop_open_svg(const LollipopOptions& o, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 size_t reserve, bool rescaled) {
  // A margin draws the whole plot that much inside its area.
  const int32_t inset = lollipop_inset(o, left, top, right, bottom);
  // The inset was worked out from the margins as passed in, so it must come before these four are
  // overwritten. On a 600 px wide picture, margins 56 and 20 with an inset of 10 become 66 and 30
  // and leave a plot 504 px wide.
  left = sat_sum(int64_t{left} + inset);
  top = sat_sum(int64_t{top} + inset);
  right = sat_sum(int64_t{right} + inset);
  bottom = sat_sum(int64_t{bottom} + inset);
  LollipopCanvas c;
  c.left = left;
  c.top = top;
  c.width = sat_sum(int64_t{o.width} - left - right);
  c.height = sat_sum(int64_t{o.height} - top - bottom);
  c.out.reserve(reserve + 4096);
  if (rescaled) svg_open_with_plot_area(c.out, o.width, o.height, c.left, c.top, c.width, c.height);
  else svg_open(c.out, o.width, o.height);
  svg_write_title(c.out, o.title, o.width / 2, 26, c.width);
  return c;
}

void lollipop_write_hover_attrs(MarkWriter& w, const LollipopItems& items, size_t i) {
  char* p = w.begin(80);
  p = put_lit(p, " data-idx=\"");
  p = put_u64(p, items.first_index + i);
  p = put_lit(p, "\" data-y=\"");
  if (items.form.fixed2) {
    p = put_kept_data_value(p, items.values[i]);
  } else {
    // The general form appends to the string itself, so the pointer is given back first and a new
    // one taken for the text that follows.
    w.end(p);
    items.form.write_data(w.out(), items.values[i]);
    p = w.begin(24);
  }
  p = put_lit(p, "\" data-lbl=\"");
  w.end(p);
  w.xml(items.labels[i]).lit("\"");
}

void lollipop_write_pin(MarkWriter& w, const LollipopItems& items, size_t i, Orientation o, int32_t across,
                        int32_t from, int32_t to, std::string_view stem_rest, int32_t r, uint32_t colour) {
  w.lit("<line");
  lollipop_write_hover_attrs(w, items, i);
  char* p = w.begin(160);
  p = put_line_ends(p, o, from, across, to, across);
  p = put_lit(p, " stroke=\"#");
  p = put_hex6(p, colour);
  // The attribute is left open here: stem_rest has to bring the width, the closing quote and the
  // tag's end, or the circle lands inside the line's tag.
  p = put_lit(p, "\" stroke-width=\"");
  w.end(p);
  put_raw_text(w, stem_rest);
  w.lit("<circle");
  lollipop_write_hover_attrs(w, items, i);
  p = w.begin(120);
  p = put_circle_centre(p, o, to, across);
  p = put_int(p, r);
  p = put_lit(p, "\" fill=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\"/>");
  w.end(p);
}

void ColumnLabels::write(MarkWriter& w, size_t i, std::string_view label, int32_t x, int32_t y) const {
  const double drop = fit.rotated ? kRotatedDrop : 0;
  // The fit knows just the labels it was given, one per step, so item 6 at step 2 is its entry 3.
  // Call this for items that draws() accepts.
  write_fitted_label(w, fit, i / step, label, {static_cast<double>(x), y + drop}, "middle",
                     look);
}

ColumnLabels fit_column_labels(const LollipopOptions& o, const LollipopItems& items, int32_t left, int32_t right) {
  // The columns of a plot drawn inside a margin (the plot's height does not
  // change the fit).
  const int32_t inset = lollipop_inset(o, left, 42, right, 52);
  left = sat_sum(int64_t{left} + inset);
  right = sat_sum(int64_t{right} + inset);
  ColumnLabels l;
  const size_t n = items.count;
  // For 30 items the step is 3, so 10 labels are fitted. With margins 56 and 20 on 600 px and no
  // inset, a band is about 17.5 px and the pitch between labels about 52.4 px.
  l.step = lollipop_label_step(n);
  const double band = static_cast<double>(int64_t{o.width} - left - right) / static_cast<double>(n);
  std::vector<std::string> drawn;
  drawn.reserve(n / l.step + 1);
  for (size_t i = 0; i < n; i += l.step) drawn.emplace_back(items.labels[i]);
  LabelFitRequest q;
  q.placement = LabelPlacement::Below;
  q.pitch = band * static_cast<double>(l.step);
  q.font_size = 10;
  q.byte_cut = 12;
  // Labels may take two fifths of the picture's height less the 14 px down to their baseline. The
  // floor of 38 is what the standard margin of 52 leaves below that baseline.
  q.room = std::max(0.4 * o.height - 14, 38.0);
  q.left_room = slot_centre(left, band, 0);
  // Measured from the centre of the last label drawn, which need not belong to the last item.
  // There is at least one item, so the subtraction cannot wrap.
  q.right_room = static_cast<double>(o.width) - slot_centre(left, band, (drawn.size() - 1) * l.step);
  l.fit = fit_labels(drawn, q);
  // Slanted labels hang from a baseline kRotatedDrop px below the family's,
  // clear of the value axis' lowest text.
  const double drop = l.fit.rotated ? kRotatedDrop : 0;
  // Baseline offset, drop, label height and 4 px of space add up to the margin: slanted labels
  // using 60 px need 14 + 4 + 60 + 4 = 82. A kept fit stays at 52.
  if (!l.fit.kept) l.bottom = std::max(52, sat_i32(std::ceil(14 + drop + l.fit.used_room + 4)));
  return l;
}

uint32_t lollipop_item_color(const LollipopOptions& o, const LollipopItems& items, size_t i) {
  if (o.palette.empty()) return o.color_hex;
  // Without groups the index is the drawing position, so colours follow the sorted order. Past the
  // palette's end they start again: position 4 of a three-colour palette takes colour 1.
  const size_t at = items.group_of.empty() ? i : items.group_of[i];
  return o.palette[at % o.palette.size()];
}

std::string lollipop_finish_page(std::string svg, const LollipopOptions& o, const LollipopItems& items) {
  return lollipop_finish_page(std::move(svg), o, items.order, items.count);
}

// Order and count are separate from the items so that a chart with several series can pass one
// order covering all its dots.
std::string lollipop_finish_page(std::string svg, const LollipopOptions& o, const DrawOrder& order, size_t count) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, order, count));
}

ValueAxis lollipop_scale(const LollipopItems& items, double lo, double span, bool baseline, int32_t left) {
  ValueAxisRequest q;
  q.data.include(items.min);
  q.data.include(items.max);
  q.baseline = baseline;
  q.proposal = {lo, span, 5, push_y_tick_label};
  q.suffix_from_1e4 = true;
  // Tick texts end 4 px left of the plot, so a margin of 56 offers them 50 px and keeps 2 px at
  // the picture's edge.
  q.label_room = left - 6;
  return value_axis(q);
}

int32_t lollipop_left_margin(const ValueAxis& scale, int32_t left) {
  return scale.kept ? left : std::max(left, axis_margin_for(scale, 4));
}

int32_t LollipopAxis::y(double v) const {
  // SVG y grows downwards, so the height is taken from the bottom. With the bottom at 348, a
  // height of 306 and a scale of 0 to 10, the value 5 lands at 195.
  return sat_sum(int64_t{bottom()} - sat_i32((v - scale.min) / scale.span * static_cast<double>(height)));
}

void lollipop_write_value_axis(std::string& out, const LollipopOptions& o, const LollipopAxis& a) {
  const int32_t bottom = a.bottom();
  const double ph = static_cast<double>(a.height);
  const std::span<const AxisTick> ticks = a.scale.ticks;
  // The family's fifths sit at k * ph / 5, the general ticks at their fractions.
  auto rise = [&](size_t k) {
    return a.scale.kept ? sat_i32(static_cast<double>(k) * ph / 5) : sat_i32(ticks[k].fraction * ph);
  };
  if (o.gridlines)
    for (size_t k = 0; k < ticks.size(); ++k)
      svg_write_hgrid_line(out, a.left, sat_sum(int64_t{a.left} + a.width), sat_sum(int64_t{bottom} - rise(k)));
  svg_write_y_label(out, o.y_label, 12, a.top, a.height);
  for (size_t k = 0; k < ticks.size(); ++k) {
    // The extra 4 px lowers the baseline so that the text sits beside its tick. Kept ticks use
    // their fraction here but k * ph / 5 for gridlines, and the two can truncate differently.
    const int32_t y = a.scale.kept ? sat_sum(int64_t{bottom} + 4 - sat_i32(ticks[k].fraction * ph))
                                   : sat_sum(int64_t{bottom} + 4 - rise(k));
    svg_write_y_tick(out, a.left - 4, y, a.scale, ticks[k].value);
  }
}

int32_t ColumnFrame::cx(size_t i) const { return slot_centre(axis.left, band, i); }

ColumnFrame lollipop_column_frame(const LollipopOptions& o, const LollipopItems& items, size_t reserve) {
  // When all values are NaN the bounds are infinite the wrong way round, and these two lines bring
  // both to 0, which gives a scale one unit high.
  const double lo = std::min(items.min, 0.0), hi = std::max(items.max, 0.0);
  const ValueAxis scale = lollipop_scale(items, lo, std::max(hi - lo, 1.0), true, 56);
  const int32_t left = lollipop_left_margin(scale, 56);
  ColumnLabels labels = fit_column_labels(o, items, left, 20);
  // Braced initialisers run left to right, so labels.bottom is read before labels is moved from.
  ColumnFrame f{lollipop_open_svg(o, left, 42, 20, labels.bottom, reserve), {}, std::move(labels), 0, 0.0};
  const LollipopCanvas& c = f.canvas;
  f.axis = {c.left, c.top, c.width, c.height, scale};
  // This is the pixel axis.y(0) gives, stored once as the foot of the stems. On a scale from -5 to
  // 15 over 300 px, it lies 75 px above the bottom.
  f.zero_y = sat_sum(int64_t{f.axis.bottom()} - sat_i32(-scale.min / scale.span * static_cast<double>(c.height)));
  f.band = static_cast<double>(c.width) / static_cast<double>(items.count);
  // The axis goes into the string before the caller adds marks, because later SVG elements cover
  // earlier ones.
  lollipop_write_value_axis(f.canvas.out, o, f.axis);
  svg_write_axes(f.canvas.out, c.left, c.top, c.width, c.height);
  return f;
}

}  // namespace zq::plot
