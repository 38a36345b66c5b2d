#include "plot/statistical/bar/pictogram.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

namespace {

int32_t per_column_of(const BarOptions& o) { return o.max_icons_per_column < 2 ? 1 : o.max_icons_per_column; }
size_t count_of(const BarOptions& o) { return std::min(o.labels.size(), o.values.size()); }

// The renderer's floor of at least one unit per icon (NaN included), unless
// the largest value would then fill one icon at most (shares, 1e-6): then a
// 1-2-5 unit from the data, so that the largest fills about two columns and
// a small value still draws an icon.
double units_of(const BarOptions& o) {
  const double units = o.units_per_icon >= 1.0 ? o.units_per_icon : 1.0;
  double largest = 0.0;
  for (size_t i = 0, n = count_of(o); i < n; ++i)
    if (std::isfinite(o.values[i])) largest = std::max(largest, std::fabs(o.values[i]));
  if (largest == 0.0 || largest >= units) return units;
  return nice_step(largest / (2.0 * per_column_of(o)));
}

// One icon, a square of side `side` with corners of radius 3 whose top
// edge starts 3 px right of its left side, as path data: the first of a
// path moves there ("M"), each next one moves from where the one before
// started ("m"), which is where that one's "z" left the pen.
char* put_rounded_square(char* p, bool first, int64_t dx, int64_t dy, int32_t side) {
  const int32_t edge = side - 6;
  p = put_lit(p, first ? "M" : "m");
  p = put_int(p, sat_sum(dx));
  *p++ = ',';
  p = put_int(p, sat_sum(dy));
  p = put_lit(p, "h");
  p = put_int(p, edge);
  p = put_lit(p, "a3,3 0 0 1 3,3v");
  p = put_int(p, edge);
  p = put_lit(p, "a3,3 0 0 1-3,3h");
  p = put_int(p, -edge);
  p = put_lit(p, "a3,3 0 0 1-3-3v");
  p = put_int(p, -edge);
  return put_lit(p, "a3,3 0 0 1 3-3z");
}

int32_t columns_for(int32_t icons, int32_t per_column) {
  if (per_column < 1) per_column = 1;
  return icons <= 0 ? 1 : (icons - 1) / per_column + 1;
}

int64_t sat_mul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return r;
}

void write_value(MarkWriter& w, const ValueTextForm& form, double v) {
  if (form.fixed2) {
    w.fixed2(v);
    return;
  }
  form.write(w.out(), v);
}

std::string value_text(const ValueTextForm& form, double v) {
  std::string s;
  form.write(s, v);
  return s;
}

// The unit line at the top left, in two decimals while they read the unit
// (a unit from the data such as 5e-7 in its short form). It stands at y 48
// unless the value texts above the first columns (bold 11 px at y 56) reach
// under it: then at y 40, between them and the title.
void write_unit_caption(MarkWriter& w, double units, std::string_view description, const ValueTextForm& form,
                        std::span<const double> values, std::span<const int32_t> cols, int64_t pitch, int32_t inset) {
  std::string caption = "Each icon = ";
  if (units >= 1.0 || fixed2_reads(units))
    push_fixed2(caption, units);
  else
    push_axis_number(caption, units);
  caption.append(" ").append(description);
  const double right = 50.0 + text_width_estimate(caption, 10) + 2.0;
  int32_t y = 48;
  int64_t x0 = 60 + int64_t{inset} + pitch / 2;
  for (size_t i = 0; i < cols.size() && static_cast<double>(x0) < right; ++i) {
    const double lx = static_cast<double>(sat_sum(x0 + sat_mul(pitch, cols[i]) / 2));
    if (lx - text_width_estimate(value_text(form, values[i]), 12) / 2.0 < right) {
      y = 40;
      break;
    }
    x0 = sat_mul(pitch, int64_t{cols[i]} + 1) + x0;
  }
  w.lit("<text x=\"50\" y=\"").i32(y).lit("\"");
  const TextRole& caption_role = style_record().axis_title;
  put_raw_text(w, TextLook(caption_role.font, caption_role.ink.dark).spaced());
  w.lit(">");
  w.xml(caption).lit("</text>");
}

// The page opened on a picture W x H with its plot at (left, top), pw x ph,
// its buffer reserved for `n` categories of `icons` icons in all.
ChartCanvas open_pictogram_canvas(const BarOptions& o, int32_t W, int32_t H, int32_t left, int32_t top, int32_t pw,
                                  int32_t ph, uint64_t n, uint64_t icons) {
  ChartCanvas c;
  c.width = W;
  c.height = H;
  c.plot_left = left;
  c.plot_top = top;
  c.plot_width = pw;
  c.plot_height = ph;
  canvas_begin(c, o.title, n * 1000 + icons * 72 + 18096);
  return c;
}

// What both forms of the chart lay out: each category's icons and columns,
// the icons' size and pitch, and a column's length.
struct IconLayout {
  size_t n = 0;
  double units = 1.0;
  int32_t per_col = 1;
  std::vector<int32_t> icons, cols;
  int64_t columns = 0;  // of every category together
  uint64_t total = 0;
  int64_t s = 8, gap = 1, pitch = 9, col_h = 80;
  ValueTextForm value_form;
};

// The chart laid across: a category's columns become rows down the page,
// its icons filling each row from the left; its caption ends left of its
// rows and its value follows them at the rows' far end. The unit line keeps
// its corner; a margin draws the rows that much inside the plot's area.
std::string render_lying(const BarOptions& o, const IconLayout& l) {
  const int64_t content_h = sat_mul(l.columns + static_cast<int64_t>(l.n), l.pitch);
  const int64_t label_room = 110, value_room = 70;
  const int32_t inset = plot_inset(o.view_margin, int64_t{std::max(sat_sum(l.col_h + label_room + value_room), o.width)} -
                                                      label_room - value_room,
                                   int64_t{std::max(sat_sum(content_h + 120), o.height)} - 120);
  const int32_t W = std::max(sat_sum(l.col_h + label_room + value_room + 2 * int64_t{inset}), o.width);
  const int32_t H = std::max(sat_sum(content_h + 120 + 2 * int64_t{inset}), o.height);
  const int32_t left = px_add(static_cast<int32_t>(label_room), inset), top = px_add(60, inset);
  const int32_t pw = px_add(W, -(label_room + value_room) - 2 * int64_t{inset});
  const int32_t ph = px_add(H, -120 - 2 * int64_t{inset});

  ChartCanvas c = open_pictogram_canvas(o, W, H, left, top, pw, ph, l.n, l.total);
  const size_t root = c.out.size();
  svg_open_with_plot_area(c.out, W, H, left, top, pw, ph);
  svg_add_bar_layout(c.out, root, {true, BarLayoutMode::Icons, 0.0, 1.0});
  svg_write_title(c.out, o.title, W / 2, 26, c.width);
  {
    MarkWriter w(c.out);
    if (!o.unit_description.empty()) {
      // Above the rows, clear of them: the values stand at their far end.
      std::string caption = "Each icon = ";
      if (l.units >= 1.0 || fixed2_reads(l.units)) push_fixed2(caption, l.units);
      else push_axis_number(caption, l.units);
      caption.append(" ").append(o.unit_description);
      w.lit("<text x=\"").i32(left).lit("\" y=\"").i32(px_add(top, -12)).lit("\"");
      const TextRole& caption_role = style_record().axis_title;
      put_raw_text(w, TextLook(caption_role.font, caption_role.ink.dark).spaced());
      w.lit(">").xml(caption).lit("</text>");
    }
    const TextLook value_look(style_record().on_mark.font, page_ink(kPictogramValueInk));
    const int64_t start = left + l.gap;
    int64_t y0 = top + l.pitch / 2;
    for (size_t i = 0; i < l.n; ++i) {
      const uint32_t colour = o.color_hex != 0 ? o.color_hex : palette_colour(o.palette, o.colour_place(i));
      const int64_t rows_h = sat_mul(l.pitch, l.cols[i]);
      w.lit("<g data-idx=\"").u64(i).lit("\" data-slot=\"").u64(i).lit("\" data-v=\"");
      w.end(put_data_value(w.begin(kDataValueRoom), o.values[i]));
      w.lit("\" data-lbl=\"").xml(o.labels[i]).lit("\" fill=\"#").hex6(colour).lit("\"><rect x=\"");
      w.i32(left).lit("\" y=\"").i32(sat_sum(y0)).lit("\" width=\"").i32(sat_sum(l.col_h));
      w.lit("\" height=\"").i32(sat_sum(rows_h)).lit("\" fill=\"transparent\"/>");
      // The icons as one path of rounded squares, as standing: a re-layout
      // moves the group, and the fewer elements it holds the less it costs.
      int64_t remaining = l.icons[i];
      if (remaining > 0) w.lit("<path d=\"");
      int64_t pen_x = 0, pen_y = 0;
      bool first = true;
      for (int32_t row = 0; row < l.cols[i] && remaining > 0; ++row) {
        const int64_t k_r = std::min<int64_t>(l.per_col, remaining);
        const int64_t y = sat_sum(y0 + sat_mul(l.pitch, row));
        for (int64_t k = 0; k < k_r; ++k) {
          const int64_t x = sat_sum(start + l.pitch * k) + int64_t{3};
          char* p = w.begin(160);
          p = put_rounded_square(p, first, x - pen_x, y - pen_y, static_cast<int32_t>(l.s));
          w.end(p);
          pen_x = x;
          pen_y = y;
          first = false;
        }
        remaining -= k_r;
      }
      if (l.icons[i] > 0) w.lit("\" fill=\"#").hex6(colour).lit("\"/>");
      w.lit("</g>");
      const int32_t middle = sat_sum(y0 + rows_h / 2 - l.gap / 2 + 4);
      w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(sat_sum(int64_t{left} + l.col_h + 8));
      w.lit("\" y=\"").i32(middle).lit("\" text-anchor=\"start\"");
      put_raw_text(w, value_look.spaced());
      w.lit(">");
      write_value(w, l.value_form, o.values[i]);
      w.lit("</text>");
      // The caption ends 8 px left of the rows, shortened to the room there.
      const TextLook caption_look(style_record().category.font, page_ink(kBarCaptionInk));
      w.lit("<text x=\"").i32(px_add(left, -8)).lit("\" y=\"").i32(middle).lit("\" text-anchor=\"end\" data-slot=\"");
      w.u64(i).lit("\"");
      put_raw_text(w, caption_look.spaced());
      w.lit(">");
      const std::string shown = shorten_to_width(o.labels[i], static_cast<double>(label_room - 16), 10);
      w.xml(shown);
      if (shown != o.labels[i]) w.lit("<title>").xml(o.labels[i]).lit("</title>");
      w.lit("</text>");
      y0 = sat_mul(l.pitch, int64_t{l.cols[i]} + 1) + y0;
    }
  }
  return canvas_finish(c, "[]");
}

}  // namespace

std::vector<int32_t> pictogram_icon_counts(std::span<const double> values, double units_per_icon, size_t n) {
  std::vector<int32_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = sat_i32(std::round(values[i] / units_per_icon));
  return out;
}

std::vector<int32_t> pictogram_column_counts(std::span<const double> values, double units_per_icon,
                                             int32_t icons_per_column, size_t n) {
  std::vector<int32_t> out = pictogram_icon_counts(values, units_per_icon, n);
  for (int32_t& v : out) v = columns_for(v, icons_per_column);
  return out;
}

uint64_t pictogram_icon_total(const BarOptions& o) {
  uint64_t total = 0;
  for (int32_t k : pictogram_icon_counts(o.values, units_of(o), count_of(o)))
    if (k > 0) total += static_cast<uint64_t>(k);
  return total;
}

std::string bar_render_pictogram(const BarOptions& o) {
  const size_t n = count_of(o);
  if (n == 0) return {};
  const double units = units_of(o);
  const int32_t per_col = per_column_of(o);
  const std::vector<int32_t> icons = pictogram_icon_counts(o.values, units, n);
  const ValueTextForm value_form = value_text_form(std::span<const double>(o.values).first(n));
  uint64_t total = 0;
  int64_t C = 0;
  std::vector<int32_t> cols(n);
  for (size_t i = 0; i < n; ++i) {
    if (icons[i] > 0) total += static_cast<uint64_t>(icons[i]);
    cols[i] = columns_for(icons[i], per_col);
    C += cols[i];
  }
  if (total > kPictogramMaxIcons) return {};

  const int64_t s = o.icon_size < 9 ? 8 : o.icon_size;
  const int64_t gap = sat_i32(static_cast<double>(s) * 0.18);
  const int64_t pitch = s + gap;
  int64_t col_h = sat_sum(sat_mul(per_col, pitch) + gap);
  if (col_h < 81) col_h = 80;
  if (o.view_flipped) {
    IconLayout l;
    l.n = n;
    l.units = units;
    l.per_col = per_col;
    l.icons = icons;
    l.cols = cols;
    l.columns = C;
    l.total = total;
    l.s = s;
    l.gap = gap;
    l.pitch = pitch;
    l.col_h = col_h;
    l.value_form = value_form;
    return render_lying(o, l);
  }
  const int64_t content_w = sat_mul(C + static_cast<int64_t>(n), pitch);
  // A margin draws the icons that much inside the plot's area on every
  // side; the picture grows where they would not fit it then.
  const int32_t inset = plot_inset(o.view_margin, int64_t{std::max(sat_sum(content_w + 120), o.width)} - 120,
                                   int64_t{std::max(sat_sum(col_h + 120), o.height)} - 120);
  const int32_t W = std::max(sat_sum(content_w + 120 + 2 * int64_t{inset}), o.width);
  const int32_t H = std::max(sat_sum(col_h + 120 + 2 * int64_t{inset}), o.height);
  const int32_t left = px_add(60, inset), top = px_add(60, inset);
  const int32_t pw = px_add(W, -120 - 2 * int64_t{inset}), ph = px_add(H, -120 - 2 * int64_t{inset});

  ChartCanvas c = open_pictogram_canvas(o, W, H, left, top, pw, ph, n, total);
  const size_t root = c.out.size();
  svg_open_with_plot_area(c.out, W, H, left, top, pw, ph);
  // Each category's icons move as one group when the picture is laid out again.
  svg_add_bar_layout(c.out, root, {false, BarLayoutMode::Icons, 0.0, 1.0});
  svg_write_title(c.out, o.title, px_add(left, pw / 2), 26, c.width);
  {
    MarkWriter w(c.out);
    if (!o.unit_description.empty()) write_unit_caption(w, units, o.unit_description, value_form, o.values, cols, pitch, inset);
    const int64_t bottom = top + col_h;
    const int64_t icon_base = bottom - gap - 2 * (s / 2);
    const int32_t label_y = sat_sum(col_h + 78 + inset);
    // Each caption within its icons' columns and the gap after them.
    std::vector<double> caption_widths;
    for (size_t i = 0; i < n; ++i) caption_widths.push_back(static_cast<double>(sat_mul(pitch, int64_t{cols[i]} + 1)) - 3);
    const bool keep_ends = cut_within_own_widths(std::span(o.labels).first(n), caption_widths, 10).keep_end;
    int64_t x0 = left + pitch / 2;
    const TextLook value_look(style_record().on_mark.font, page_ink(kPictogramValueInk));
    for (size_t i = 0; i < n; ++i) {
      const uint32_t colour = o.color_hex != 0 ? o.color_hex : palette_colour(o.palette, o.colour_place(i));
      // The group carries the category's card and its slot; a clear
      // box spans its columns, icons or none.
      w.lit("<g data-idx=\"").u64(i).lit("\" data-slot=\"").u64(i).lit("\" data-v=\"");
      w.end(put_data_value(w.begin(kDataValueRoom), o.values[i]));
      w.lit("\" data-lbl=\"").xml(o.labels[i]).lit("\" fill=\"#").hex6(colour).lit("\"><rect x=\"");
      w.i32(sat_sum(x0)).lit("\" y=\"").i32(sat_sum(bottom - col_h)).lit("\" width=\"").i32(sat_mul(pitch, cols[i]));
      w.lit("\" height=\"").i32(sat_sum(col_h)).lit("\" fill=\"transparent\"/>");
      // The icons of a category are one path of rounded squares: a
      // re-layout moves the group, and the fewer elements it holds the less
      // each move costs.
      int64_t left = icons[i];
      if (left > 0) w.lit("<path d=\"");
      int64_t pen_x = 0, pen_y = 0;
      bool first = true;
      for (int32_t col = 0; col < cols[i] && left > 0; ++col) {
        const int64_t k_c = std::min<int64_t>(per_col, left);
        const int64_t x = sat_sum(x0 + sat_mul(pitch, col)) + int64_t{3};
        for (int64_t k = 0; k < k_c; ++k) {
          const int64_t y = sat_sum(icon_base - pitch * k);
          char* p = w.begin(160);
          p = put_rounded_square(p, first, x - pen_x, y - pen_y, static_cast<int32_t>(s));
          w.end(p);
          pen_x = x;
          pen_y = y;
          first = false;
        }
        left -= k_c;
      }
      if (icons[i] > 0) w.lit("\" fill=\"#").hex6(colour).lit("\"/>");
      w.lit("</g>");
      const int32_t lx = sat_sum(x0 + sat_mul(pitch, cols[i]) / 2);
      w.lit("<text data-of=\"").u64(i).lit("\" x=\"").i32(lx);
      w.lit("\" y=\"").i32(px_add(56, inset)).lit("\" text-anchor=\"middle\"");
      put_raw_text(w, value_look.spaced());
      w.lit(">");
      write_value(w, value_form, o.values[i]);
      w.lit("</text>");
      write_caption_within(w, lx, label_y, o.labels[i], caption_widths[i], i, keep_ends);
      x0 = sat_mul(pitch, int64_t{cols[i]} + 1) + x0;
    }
  }
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
