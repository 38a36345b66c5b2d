/*
 * Holds the frame, point markup, labels, grouping and markers shared by the scatter styles. A
 * renderer calls scatter_frame_of to measure the data, stops if there are no points, then calls
 * scatter_frame_begin to lay out the axes and open the page. It writes its marks through a
 * MarkWriter on the frame's canvas, and scatter_frame_finish returns the page. The put_ helpers
 * write at a raw pointer and return the position after their last byte, so the caller must have
 * reserved enough room beforehand. A MarkerStamp is prepared once and then written at each point.
 */
#include "plot/statistical/scatter/common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

// Some shapes have two words: "triangle-up" is the plain triangle and "x" is the cross.
constexpr std::array<WordEntry<MarkerShape>, 9> kShapeWords = {{
    {"square", MarkerShape::Square},
    {"diamond", MarkerShape::Diamond},
    {"triangle", MarkerShape::Triangle},
    {"triangle-up", MarkerShape::Triangle},
    {"triangle-down", MarkerShape::TriangleDown},
    {"star", MarkerShape::Star},
    {"plus", MarkerShape::Plus},
    {"cross", MarkerShape::Cross},
    {"x", MarkerShape::Cross},
}};

// The length is how far the writer moved the pointer, so the text needs no terminator.
ShortText short_fixed2(double v) {
  ShortText t;
  t.size = static_cast<uint8_t>(put_fixed2(t.bytes, v) - t.bytes);
  return t;
}

// cx + d in 64 bits, saturated.
int32_t off(int32_t c, int64_t d) { return sat_sum(int64_t{c} + d); }

char* put_xy(char* p, int32_t x, int32_t y) {
  p = put_int(p, x);
  *p++ = ',';
  return put_int(p, y);
}

// Leaves the points attribute open, without its closing quote, because put_paint starts by writing
// that quote.
char* put_polygon_points(char* p, std::span<const std::pair<int32_t, int32_t>> points) {
  p = put_lit(p, "<polygon points=\"");
  for (size_t i = 0; i < points.size(); ++i) {
    if (i) *p++ = ' ';
    p = put_xy(p, points[i].first, points[i].second);
  }
  return p;
}

char* put_line(char* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  p = put_lit(p, "<line");
  p = put_line_ends(p, x1, y1, x2, y2);
  return put_lit(p, "/>");
}

// The plus and cross: two lines in a stroked group.
char* put_line_pair(char* p, const int32_t (&a)[4], const int32_t (&b)[4], uint32_t stroke, std::string_view width) {
  // Stroke and width sit on the group, so both lines inherit them; lines have no area, so no fill
  // is written.
  p = put_lit(p, "<g stroke=\"#");
  p = put_hex6(p, stroke);
  p = put_lit(p, "\" stroke-width=\"");
  p = put_text(p, width);
  p = put_lit(p, "\" stroke-linecap=\"round\">");
  p = put_line(p, a[0], a[1], a[2], a[3]);
  p = put_line(p, b[0], b[1], b[2], b[3]);
  return put_lit(p, "</g>");
}

}  // namespace

// Pairs x and y up to the shorter list and ignores the rest. The axis range is the data range
// widened by 6% on each side in x and 8% in y: x from 0 to 10 gives -0.6 to 10.6. Equal values
// still get a small padding, since the span counts as at least 1e-9. With n at 0 the ranges mean
// nothing, so callers must check n before going on.
ScatterFrame scatter_frame_of(const ScatterOptions& o) {
  ScatterFrame f;
  f.n = std::min(o.x.size(), o.y.size());
  Bounds ex, ey;
  for (size_t i = 0; i < f.n; ++i) {
    ex.add(o.x[i]);
    ey.add(o.y[i]);
  }
  // The finite coordinates' range: the bounds themselves unless an
  // infinity stretched them.
  auto finite = [&](const Bounds& b, std::span<const double> v) {
    DataRange r;
    if (std::isfinite(b.lo) && std::isfinite(b.hi)) {
      r.include(b.lo);
      r.include(b.hi);
    } else {
      for (size_t i = 0; i < f.n; ++i) r.include(v[i]);
    }
    return r;
  };
  f.x_data = finite(ex, o.x);
  f.y_data = finite(ey, o.y);
  const double dx = ex.span_at_least(1e-9) * 0.06, dy = ey.span_at_least(1e-9) * 0.08;
  f.x0 = ex.lo - dx;
  f.x1 = ex.hi + dx;
  f.y0 = ey.lo - dy;
  f.y1 = ey.hi + dy;
  return f;
}

// Needs a frame from scatter_frame_of with at least one point. The axes come first because the
// canvas takes its left edge and width from them, and the canvas fields must be set before the
// page is opened and drawn into.
void scatter_frame_begin(ScatterFrame& f, const ScatterOptions& o, int32_t right, std::string_view defs,
                         size_t bytes_per_point) {
  f.axes = point_axes({f.x_data, f.x0, f.x1, 0.06, 6}, {f.y_data, f.y0, f.y1, 0.08, 5}, kScatterLeft, right,
                      o.width);
  // A margin draws the whole plot that much inside its area; a legend,
  // key or colour bar keeps its place beside it.
  const int32_t inset = plot_inset(o.view_margin, f.axes.plot_width, int64_t{o.height} - 90);
  // An inset moves the near edge once and shrinks the size twice: at height 520 and an inset of
  // 10, the plot height goes from 430 to 410. The sums run in 64 bits and are saturated, so
  // extreme sizes can't overflow int32_t.
  f.axes.left = sat_sum(int64_t{f.axes.left} + inset);
  f.axes.plot_width = sat_sum(int64_t{f.axes.plot_width} - 2 * int64_t{inset});
  ChartCanvas& c = f.canvas;
  c.width = o.width;
  c.height = o.height;
  c.plot_left = f.axes.left;
  c.plot_top = sat_sum(int64_t{kScatterTop} + inset);
  c.plot_width = f.axes.plot_width;
  c.plot_height = sat_sum(int64_t{o.height} - 90 - 2 * int64_t{inset});
  // The page head and script alone take about 18.7 kB, the axes 1.5 kB.
  canvas_begin(c, o.title, capped_reserve(f.n, bytes_per_point, 21504));
  svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  // Taken from the inset plot area, so the title and x label stay centred over the plot and not
  // over the whole picture.
  const int32_t mid = sat_sum(int64_t{c.plot_left} + c.plot_width / 2);
  svg_write_title(c.out, o.title, mid, 26, c.width);
  c.out.append(defs);
  write_point_axes_ticks(c, f.axes, o.gridlines);
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, o.x_label, mid, sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, c.plot_top, c.plot_height);
}

// Call it after the last mark is written and the MarkWriter is gone, as it turns the canvas into
// the finished page.
std::string scatter_frame_finish(ScatterFrame& f, const ScatterOptions& o) {
  if (o.hover_items.empty()) return canvas_finish(f.canvas, "[]");
  return canvas_finish(f.canvas,
                       html::hover_items_to_json(o.hover_items));
}

// Opens a point's group but leaves the tag unclosed, so that coordinates and other attributes can
// follow. end_group_start closes the tag, and the caller writes the closing element after the
// marker.
char* put_group_idx(char* p, size_t i) {
  p = put_lit(p, "<g data-idx=\"");
  p = put_u64(p, i);
  *p++ = '"';
  return p;
}

char* put_data_xy(char* p, double x, double y) {
  p = put_lit(p, " data-x=\"");
  p = put_kept_data_value(p, x);
  p = put_lit(p, "\" data-y=\"");
  p = put_kept_data_value(p, y);
  *p++ = '"';
  return p;
}

// Closes the tag opened by put_group_idx, adding the label when the list reaches point i. A point
// past the end of the list gets no data-lbl at all, while an empty name gets an empty one.
void end_group_start(MarkWriter& w, std::span<const std::string> names, size_t i) {
  if (i < names.size()) {
    const std::string& name = names[i];
    // Short names without markup characters are copied into the buffer.
    if (name.size() <= 256 && name.find_first_of("&<>\"'") == std::string::npos) {
      // The fixed text takes 13 bytes, 11 before the name and 2 after, so name.size() + 16 is
      // enough. That holds only because nothing in the name needs escaping, which could lengthen
      // it.
      char* p = put_lit(w.begin(name.size() + 16), " data-lbl=\"");
      std::memcpy(p, name.data(), name.size());
      w.end(put_lit(p + name.size(), "\">"));
      return;
    }
    // Long names, and names with markup characters, go through the escaping writer instead.
    w.lit(" data-lbl=\"").xml(name).lit("\">");
    return;
  }
  w.lit(">");
}

// When the frame isn't kept, the values are formatted with their axis and appended straight to the
// output string, so no fixed room is reserved for them.
void write_data_xy(MarkWriter& w, const ScatterFrame& f, double x, double y) {
  if (f.kept()) {
    w.end(put_data_xy(w.begin(80), x, y));
    return;
  }
  w.lit(" data-x=\"");
  push_point_value(w.out(), f.axes.x, x);
  w.lit("\" data-y=\"");
  push_point_value(w.out(), f.axes.y, y);
  w.lit("\"");
}

void write_point_group_start(MarkWriter& w, const ScatterFrame& f, size_t i, double x, double y,
                             std::span<const std::string> labels) {
  // One reservation of 120 bytes covers both pieces, the same as the 40 and 80 asked for when they
  // are written separately.
  if (f.kept()) w.end(put_data_xy(put_group_idx(w.begin(120), i), x, y));
  else {
    w.end(put_group_idx(w.begin(40), i));
    write_data_xy(w, f, x, y);
  }
  end_group_start(w, labels, i);
}

// Only plans the label. The caller must test `drawn` itself, because write_point_label writes
// whatever it is given.
PointLabel plan_point_label(TextBoxes& taken, std::string_view text, size_t cut, int32_t x, int32_t y,
                            int32_t picture_width) {
  PointLabel l;
  l.text = text;
  l.shown = cut_to_bytes(text, cut);
  l.anchor = centred_anchor(x, l.shown, 10, picture_width);
  l.x = x;
  l.y = y;
  // Measured at size 10, as for the anchor above, so that the anchor and the box agree; a new
  // label font size has to change both.
  const double width = cut_label_width(text, cut, 10);
  // Finds the box's left edge from the anchor. For a width of 40 at x = 100 the box runs from 80
  // to 120 for "middle", 60 to 100 for "end" and 100 to 140 otherwise.
  const double left = l.anchor == "middle" ? x - width / 2 : l.anchor == "end" ? x - width : x;
  // Cap height above the baseline, descenders below; halos may touch.
  l.drawn = taken.take({left, y - 7.0, left + width, y + 2.0});
  return l;
}

void write_point_label(MarkWriter& w, const PointLabel& l) {
  w.lit("<text x=\"").i32(l.x).lit("\" y=\"").i32(l.y).lit("\" text-anchor=\"");
  w.end(put_text(w.begin(8), l.anchor));
  const TextRole& role = kScatterPointLabelText;
  char* p = put_font(put_lit(w.begin(font_room(role.font) + 96), "\""), role.font);
  p = put_hex6(put_lit(p, " fill=\"#"), role.ink.dark);
  // The paint order puts the dark stroke behind the fill, so it forms a halo and doesn't eat into
  // the letters.
  w.end(put_lit(p, "\" stroke=\"#0f172a\" stroke-width=\"3\" paint-order=\"stroke\">"));
  write_cut_label(w, l.text, l.shown.size());
  w.lit("</text>");
}

// Numbers the groups in order of first appearance, and an empty name stays at -1. Groups "b", "a",
// "", "b" give the names b, a and the indices 0, 1, -1, 0.
GroupList::GroupList(std::span<const std::string> groups, size_t n) {
  const size_t k = std::min(n, groups.size());
  of_.resize(k, -1);
  std::unordered_map<std::string_view, int32_t> index;
  for (size_t i = 0; i < k; ++i) {
    if (groups[i].empty()) continue;
    // A name seen before keeps its first index. For a new one the current size is the very slot
    // that push_back fills next, so index and names_ stay in step.
    auto [it, added] = index.try_emplace(groups[i], static_cast<int32_t>(names_.size()));
    if (added) names_.push_back(groups[i]);
    of_[i] = it->second;
  }
}

// Any word not in the table gives a circle, which is why the table has no row for it.
MarkerShape scatter_marker_shape(std::string_view name) { return lookup_word(kShapeWords, name, MarkerShape::Circle); }

// Works out once what is the same for every point, so write() only adds the centre and copies
// ready text. A size below 1 is raised to 1.
MarkerStamp::MarkerStamp(MarkerShape shape, double size, double stroke_width, double fill_opacity)
    : shape_(shape), size_(at_least(size, 1.0)) {
  // For the square the scaled size is the full side; for the others it is the reach from the
  // centre. At size 10 the square is 17 wide and the plus reaches 12 each way. Circle and star
  // don't read extent_: they use radius_ and star_.
  double factor = 1.0;
  switch (shape) {
    case MarkerShape::Square: factor = 1.7; break;
    case MarkerShape::Diamond:
    case MarkerShape::Triangle:
    case MarkerShape::TriangleDown: factor = 1.25; break;
    case MarkerShape::Plus: factor = 1.2; break;
    case MarkerShape::Cross: factor = 1.1; break;
    case MarkerShape::Circle:
    case MarkerShape::Star: break;
  }
  extent_ = sat_i32(size_ * factor);
  radius_ = short_fixed2(size_);
  opacity_ = short_fixed2(fill_opacity);
  width_ = short_fixed2(stroke_width);
  // Used by the plus and cross, which are nothing but stroke: a stroke width of 0 would make them
  // vanish, while the filled shapes still show.
  line_width_ = short_fixed2(at_least(stroke_width, 1.5));
  // Star: ten vertices from straight above the centre, turning clockwise.
  const double outer = size_ * 1.3, inner = 0.45 * outer;
  for (int i = 0; i < 10; ++i) {
    // Even vertices are the tips and odd ones the notches. At size 10 the tips lie 13 from the
    // centre and the notches 5.85, with vertex 0 at (0, -13).
    const double r = i % 2 == 0 ? outer : inner;
    const double angle = (i * std::numbers::pi) / 5 - std::numbers::pi / 2;
    star_[i] = {sat_i32(std::cos(angle) * r), sat_i32(std::sin(angle) * r)};
  }
}

// Begins with the quote that closes the caller's last attribute and ends the element, so each
// shape must stop inside an open attribute value.
char* MarkerStamp::put_paint(char* p, uint32_t fill, uint32_t stroke) const {
  p = put_lit(p, "\" fill=\"#");
  p = put_hex6(p, fill);
  p = put_lit(p, "\" fill-opacity=\"");
  p = put_text(p, opacity_.view());
  p = put_lit(p, "\" stroke=\"#");
  p = put_hex6(p, stroke);
  p = put_lit(p, "\" stroke-width=\"");
  p = put_text(p, width_.view());
  return put_lit(p, "\"/>");
}

void MarkerStamp::write(MarkWriter& w, int32_t cx, int32_t cy, uint32_t fill, uint32_t stroke) const {
  char* p = w.begin(MarkWriter::kElementRoom);
  // Widened to 64 bits so that the offsets below are formed without overflow, before off()
  // saturates them to int32_t.
  const int64_t k = extent_;
  switch (shape_) {
    case MarkerShape::Circle:
      p = put_lit(p, "<circle");
      p = put_circle_centre(p, cx, cy);
      p = put_text(p, radius_.view());
      p = put_paint(p, fill, stroke);
      break;
    case MarkerShape::Square: {
      // At size 10 the side is 17 and half is 8, so a square centred on x = 100 runs from 92 to
      // 109.
      const int64_t half = k / 2;  // an odd side leaves the extra pixel right and below
      p = put_lit(p, "<rect x=\"");
      p = put_int(p, off(cx, -half));
      p = put_lit(p, "\" y=\"");
      p = put_int(p, off(cy, -half));
      p = put_lit(p, "\" width=\"");
      p = put_int(p, static_cast<int32_t>(k));
      p = put_lit(p, "\" height=\"");
      p = put_int(p, static_cast<int32_t>(k));
      p = put_paint(p, fill, stroke);
      break;
    }
    case MarkerShape::Diamond: {
      const std::pair<int32_t, int32_t> pts[] = {
          {cx, off(cy, -k)}, {off(cx, k), cy}, {cx, off(cy, k)}, {off(cx, -k), cy}};
      p = put_paint(put_polygon_points(p, pts), fill, stroke);
      break;
    }
    case MarkerShape::Triangle: {
      // SVG's y grows downward, so cy - k is the tip at the top and cy + k the base.
      const std::pair<int32_t, int32_t> pts[] = {
          {cx, off(cy, -k)}, {off(cx, k), off(cy, k)}, {off(cx, -k), off(cy, k)}};
      p = put_paint(put_polygon_points(p, pts), fill, stroke);
      break;
    }
    case MarkerShape::TriangleDown: {
      const std::pair<int32_t, int32_t> pts[] = {
          {off(cx, -k), off(cy, -k)}, {off(cx, k), off(cy, -k)}, {cx, off(cy, k)}};
      p = put_paint(put_polygon_points(p, pts), fill, stroke);
      break;
    }
    case MarkerShape::Star: {
      std::pair<int32_t, int32_t> pts[10];
      for (int i = 0; i < 10; ++i) pts[i] = {off(cx, star_[i].first), off(cy, star_[i].second)};
      p = put_paint(put_polygon_points(p, pts), fill, stroke);
      break;
    }
    case MarkerShape::Plus:
      // Plus and cross use the stroke colour alone and ignore `fill` and the fill opacity.
      p = put_line_pair(p, {off(cx, -k), cy, off(cx, k), cy}, {cx, off(cy, -k), cx, off(cy, k)}, stroke,
                        line_width_.view());
      break;
    case MarkerShape::Cross:
      // Both ends move by k along x and y, so each arm is about 1.41 times k long.
      p = put_line_pair(p, {off(cx, -k), off(cy, -k), off(cx, k), off(cy, k)},
                        {off(cx, -k), off(cy, k), off(cx, k), off(cy, -k)}, stroke, line_width_.view());
      break;
  }
  w.end(p);
}

// Writes one group per point in input order, so data-idx is the point's place in the caller's
// lists. Fill and stroke share the colour, which leaves the translucent fill with a solid edge.
void write_stamped_points(MarkWriter& w, const ScatterFrame& f, const ScatterOptions& o, const MarkerStamp& stamp,
                          uint32_t colour) {
  for (size_t i = 0; i < f.n; ++i) {
    write_point_group_start(w, f, i, o.x[i], o.y[i], o.labels);
    stamp.write(w, f.px(o.x[i]), f.py(o.y[i]), colour, colour);
    w.lit("</g>");
  }
}

}  // namespace zq::plot
