/*
 * Writes the frame of a chart page as SVG text: root, background, title, axes, gridlines, tick
 * labels and legend. canvas_begin comes first, because it takes the page id and writes the head;
 * the drawing is then appended to canvas.out, and canvas_finish_text ends the page with the same
 * id. Tick writers turn a fraction of the plot box into a pixel, draw the gridline, then the label
 * after it. Fonts, inks and strokes are read from the current style record at each call, so the
 * page's style has to be set before drawing starts.
 */
#include "plot/statistical/common/svg_writers.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "html/page.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_buffer.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

namespace {

constexpr std::string_view kSvgRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
constexpr std::string_view kBgRect = "<rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>";

}  // namespace

// Leaves the tag open after the viewBox so that a caller can add attributes; the caller must write
// the closing '>'. The viewBox repeats width and height, which makes one drawing unit one pixel at
// the picture's own size.
void svg_open_root(std::string& out, int32_t width, int32_t height) {
  out.append(kSvgRoot);
  push_int(out, width);
  out.append("\" height=\"");
  push_int(out, height);
  out.append("\" viewBox=\"0 0 ");
  push_int(out, width);
  out.push_back(' ');
  push_int(out, height);
  out.push_back('"');
}

namespace {

// Stops inside the y value: whatever follows must begin with the closing quote, as text_role_attrs
// does.
void xy(std::string& out, int32_t x, int32_t y) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
}

// `" text-anchor="{anchor}"` + the role's font and fill + ` class="{cls}">`:
// the rest of a frame text's opening tag after its y.
void text_role_attrs(std::string& out, std::string_view anchor, const TextRole& role, std::string_view cls) {
  out.append("\" text-anchor=\"");
  // The anchor and the class go in unescaped, so both must be plain attribute words.
  out.append(anchor);
  out.push_back('"');
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, page_ink(role.ink));
  out.append("\" class=\"");
  out.append(cls);
  out.append("\">");
}

// A tick label's opening tag, drawn in the page style's tick role.
void open_tick(std::string& out, int32_t x, int32_t y, std::string_view anchor, std::string_view cls) {
  xy(out, x, y);
  text_role_attrs(out, anchor, style_record().tick, cls);
}

// Anchored at its end, so labels of different lengths line up on their right side beside the axis.
void open_y_tick(std::string& out, int32_t x, int32_t y) { open_tick(out, x, y, "end", "zq-yt"); }

// t = i / count in doubles; count 0 would give NaN, so its one tick is t = 0.
double tick_t(int32_t i, int32_t count) { return count == 0 ? 0.0 : static_cast<double>(i) / count; }

// The row of a fraction t of the value range. SVG rows grow downward, hence 1 - t: with plot_top
// 40 and plot_height 200, t = 0.25 gives 40 + 150 = 190, and t = 0 gives the foot of the plot,
// 240. The sum is made in 64 bits before it is brought back to 32.
int32_t y_at(const ChartCanvas& c, double t) {
  return sat_sum(int64_t{c.plot_top} + sat_i32(c.plot_height * (1.0 - t)));
}

int32_t plot_bottom(const ChartCanvas& c) { return sat_sum(int64_t{c.plot_top} + c.plot_height); }
int32_t plot_right(const ChartCanvas& c) { return sat_sum(int64_t{c.plot_left} + c.plot_width); }

}  // namespace

// Call once, before anything is drawn into canvas.out, since the head has to precede the drawing.
// The id stored here is used again when the page is finished. A reserve of 0 skips the reservation
// and lets the text grow as it goes.
void canvas_begin(ChartCanvas& canvas, std::string_view title, size_t reserve) {
  canvas.page_id = html::next_page_id();
  // The family's estimate of its own bytes, and the page's head and tail
  // with the room the tail keeps: the tail then never moves the page to a
  // larger buffer.
  if (reserve) reserve_page_text(canvas.out, reserve + title.size() + html::page_frame_bytes());
  write_page_head(canvas.out, title, canvas.page_id);
}

html::PageText canvas_finish_text(ChartCanvas& canvas, std::string_view hover_json) {
  svg_close(canvas.out, canvas.page_id);
  html::html_write_page_tail(canvas.out, canvas.page_id, hover_json);
  html::PageText page = std::move(canvas.before);
  page.append_text(std::move(canvas.out));
  // A family that counted its marks in carded_marks decides by that number alone; otherwise the
  // assembled text is examined, which is why this step comes after the parts are joined in order.
  const bool still = canvas.carded_marks ? *canvas.carded_marks > html::kMostAnimatedMarks
                                         : html::too_many_marks_to_animate(page);
  if (still) html::still_page_marks(page);
  return page;
}

// The same page as one string, for callers that do not take it in pieces.
std::string canvas_finish(ChartCanvas& canvas, std::string_view hover_json) {
  return canvas_finish_text(canvas, hover_json).join();
}

void svg_open(std::string& out, int32_t width, int32_t height) {
  svg_open_root(out, width, height);
  out.push_back('>');
  out.append(kBgRect);
}

// A title centred on the whole picture, without the class that svg_write_title gives. An empty
// title writes no element. A given fill replaces the role's ink, for a title that does not stand
// on the page's own background.
void svg_write_plain_title(std::string& out, int32_t width, std::string_view title, int32_t y,
                           std::optional<uint32_t> fill) {
  if (title.empty()) return;
  out.append("<text x=\"");
  push_int(out, width / 2);
  out.append("\" y=\"");
  push_int(out, y);
  const TextRole& role = style_record().title;
  out.append("\" text-anchor=\"middle\"");
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, fill.value_or(page_ink(role.ink)));
  out.append("\">");
  append_fitted_title(out, title, width / 2, width, role.font.size);
  out.append("</text>");
}

// Like svg_open, but the root also carries the plot box as left, top, width, height: a box at
// 50,40 of 500 by 300 is written data-zq="50,40,500,300".
void svg_open_with_plot_area(std::string& out, int32_t width, int32_t height, int32_t left, int32_t top,
                             int32_t plot_width, int32_t plot_height) {
  svg_open_root(out, width, height);
  out.append(" data-zq=\"");
  push_int(out, left);
  out.push_back(',');
  push_int(out, top);
  out.push_back(',');
  push_int(out, plot_width);
  out.push_back(',');
  push_int(out, plot_height);
  out.append("\">");
  out.append(kBgRect);
}

// Here x is the centre the caller chose, which need not be the middle of the picture; the fitting
// then uses the distance to the nearer edge.
void svg_write_title(std::string& out, std::string_view title, int32_t x, int32_t y, int32_t picture_width,
                     std::optional<uint32_t> fill) {
  if (title.empty()) return;
  const TextRole& role = style_record().title;
  xy(out, x, y);
  out.append("\" text-anchor=\"middle\"");
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, fill.value_or(page_ink(role.ink)));
  out.append("\" class=\"zq-ttl\">");
  append_fitted_title(out, title, x, picture_width, role.font.size);
  out.append("</text>");
}

void append_fitted_title(std::string& out, std::string_view title, int32_t x, int32_t picture_width,
                         double font_size) {
  // Centred: twice the room to the nearer edge, less a little air; bold
  // glyphs of a long text run up to a fifth wider than the estimate.
  const double room = 2.0 * std::min<double>(x, int64_t{picture_width} - x) - 8.0;
  // The estimate is widened by this factor before it is compared with the room. In a picture 600
  // wide with x = 300, room is 2 * 300 - 8 = 592, so a title is kept whole up to an estimate of
  // 592 / 1.25 = 473.6 px. With x = 200 the room falls to 392 and the limit to 313.6 px.
  constexpr double kBold = 1.25;
  // A picture width of 0 or less means there is no edge to fit to, and the title is written whole.
  if (picture_width <= 0 || text_width_estimate(title, font_size) * kBold <= room) {
    append_xml_escaped(out, title);
    return;
  }
  // The room is negative when x lies within 4 px of an edge or beyond it, so it is held at 0.
  // Dividing by kBold brings it back to the scale of the plain estimate that shorten_to_width is
  // given.
  append_xml_escaped(out, shorten_to_width(title, std::max(room, 0.0) / kBold, font_size));
  // The whole title stays in a child <title>, which browsers show as a tooltip. It is inside the
  // open <text>, so the caller must not have closed that element yet.
  out.append("<title>");
  append_xml_escaped(out, title);
  out.append("</title>");
}

void svg_write_x_label(std::string& out, std::string_view text, int32_t x, int32_t y) {
  if (text.empty()) return;
  xy(out, x, y);
  text_role_attrs(out, "middle", style_record().axis_title, "zq-xl");
  append_xml_escaped(out, text);
  out.append("</text>");
}

// The label is centred on the plot's height and turned a quarter anticlockwise, so it reads
// upward.
void svg_write_y_label(std::string& out, std::string_view text, int32_t x, int32_t top, int32_t height) {
  if (text.empty()) return;
  // For top 40 and height 300 the centre row is 190.
  int32_t yc = sat_sum(int64_t{top} + height / 2);
  const TextRole& role = style_record().axis_title;
  // The attributes are written out here rather than by text_role_attrs because the transform
  // stands between the fill and the class.
  xy(out, x, yc);
  out.append("\" text-anchor=\"middle\"");
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, page_ink(role.ink));
  // The turn is about the text's own anchor point. A rotation without a centre would turn about
  // the picture's origin and carry the label away from x, yc.
  out.append("\" transform=\"rotate(-90,");
  push_int(out, x);
  out.push_back(',');
  push_int(out, yc);
  out.append(")\" class=\"zq-yl\">");
  append_xml_escaped(out, text);
  out.append("</text>");
}

// Two lines that meet at the lower left corner, left and bottom. They carry separate classes so
// that each axis can be addressed by itself, while sharing one stroke.
void svg_write_axes(std::string& out, int32_t left, int32_t top, int32_t width, int32_t height) {
  int32_t bottom = sat_sum(int64_t{top} + height);
  const StrokeRole& axis = style_record().axis;
  out.append("<line");
  push_line_ends(out, left, top, left, bottom);
  push_stroke(out, axis);
  out.append(" class=\"zq-ax-y\"/><line x1=\"");
  push_int(out, left);
  out.append("\" y1=\"");
  push_int(out, bottom);
  out.append("\" x2=\"");
  push_int(out, sat_sum(int64_t{left} + width));
  out.append("\" y2=\"");
  push_int(out, bottom);
  out.push_back('"');
  push_stroke(out, axis);
  out.append(" class=\"zq-ax-x\"/>");
}

void svg_write_hgrid_line(std::string& out, int32_t x1, int32_t x2, int32_t y) {
  out.append("<line");
  push_line_ends(out, x1, y, x2, y);
  push_stroke(out, style_record().grid);
  out.append(" class=\"zq-gl\"/>");
}

void svg_write_vgrid_line(std::string& out, int32_t x, int32_t y1, int32_t y2) {
  out.append("<line");
  push_line_ends(out, x, y1, x, y2);
  push_stroke(out, style_record().grid);
  out.append(" class=\"zq-gl\"/>");
}

// From 10000 up the label is in thousands, 25000 as "25k"; from 1000 it is a whole number, 2500 as
// "2500"; below that it has two decimals, 12.5 as "12.50". The larger limit has to be tested
// first, or the "k" form would never be reached.
void push_x_tick_label(std::string& out, double value) {
  if (value >= 10000.0) {
    push_int(out, sat_i32(value / 1000.0));
    out.push_back('k');
  } else if (value >= 1000.0) {
    push_int(out, sat_i32(value));
  } else {
    push_fixed2(out, value);
  }
}

// The size is judged without the sign, so -1500 is written "-1500" just as 1500 is "1500", and
// -2.5 becomes "-2.50". There is no "k" form on this axis.
void push_y_tick_label(std::string& out, double value) {
  if (std::fabs(value) >= 1000.0) push_int(out, sat_i32(value));
  else push_fixed2(out, value);
}

// Counts are whole, so a tick that falls between two is rounded, halves away from zero: 7.5 is
// written "8". sat_i32 then brings the result into 32 bits.
void push_count_tick_label(std::string& out, double value) { push_int(out, sat_i32(std::round(value))); }

void svg_write_x_tick(std::string& out, int32_t x, int32_t y, double value) {
  open_tick(out, x, y, "middle", "zq-xt");
  push_x_tick_label(out, value);
  out.append("</text>");
}

void svg_write_y_tick(std::string& out, int32_t x, int32_t y, double value) {
  open_y_tick(out, x, y);
  push_y_tick_label(out, value);
  out.append("</text>");
}

namespace {

// An x tick's element up to its text, anchored as asked.
void open_x_tick(std::string& out, int32_t x, int32_t y, std::string_view anchor) {
  open_tick(out, x, y, anchor, "zq-xt");
}

}  // namespace

// The axis writes the number itself, so every label on it follows the axis's own form rather than
// the size rules of push_x_tick_label.
void svg_write_x_tick(std::string& out, int32_t x, int32_t y, const ValueAxis& axis, double value,
                      std::string_view anchor) {
  open_x_tick(out, x, y, anchor);
  axis.write_label(out, value);
  out.append("</text>");
}

void svg_write_y_tick(std::string& out, int32_t x, int32_t y, const ValueAxis& axis, double value) {
  open_y_tick(out, x, y);
  axis.write_label(out, value);
  out.append("</text>");
}

// Takes free text such as a category name, hence the escaping.
void svg_write_x_tick_text(std::string& out, int32_t x, int32_t y, std::string_view text, std::string_view anchor) {
  open_x_tick(out, x, y, anchor);
  append_xml_escaped(out, text);
  out.append("</text>");
}

void svg_write_y_tick_text(std::string& out, int32_t x, int32_t y, std::string_view text) {
  open_y_tick(out, x, y);
  append_xml_escaped(out, text);
  out.append("</text>");
}

void svg_write_x_ticks(ChartCanvas& c, const ValueAxis& axis, bool grid) {
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const AxisTick& t = axis.ticks[i];
    // For plot_left 50 and plot_width 400, a tick at fraction 0.25 stands at 50 + 100 = 150.
    int32_t x = sat_sum(int64_t{c.plot_left} + sat_i32(c.plot_width * t.fraction));
    if (grid && i > 0) svg_write_vgrid_line(c.out, x, c.plot_top, plot_bottom(c));
    // A kept axis, or a canvas that does not know its width, has its labels centred under their
    // ticks. Otherwise the anchor is chosen from the tick's place, its label and the canvas width.
    const std::string_view anchor =
        axis.kept || c.width <= 0 ? std::string_view("middle") : centred_anchor(x, axis.label(t.value), 9, c.width);
    svg_write_x_tick(c.out, x, sat_sum(int64_t{plot_bottom(c)} + 14), axis, t.value, anchor);
  }
}

void svg_write_zero_line(ChartCanvas& c, const ValueAxis& axis, bool horizontal_axis) {
  // The line is drawn only where zero is strictly inside the range: min -5 with span 15 ends at 10
  // and gets one, while min 0, or a range ending at 0, does not, as zero is then an edge of the
  // plot. Written as a negated test, it also returns when min or span is NaN.
  if (axis.kept || !(axis.min < 0.0 && axis.min + axis.span > 0.0)) return;
  c.out.append("<line");
  // When the values run along x, the zero line is vertical and spans the plot's height; otherwise
  // it is horizontal and spans the width.
  if (horizontal_axis) {
    const int32_t x = sat_sum(int64_t{c.plot_left} + sat_i32(c.plot_width * axis.fraction(0.0)));
    push_line_ends(c.out, x, c.plot_top, x, plot_bottom(c));
  } else {
    const int32_t y = y_at(c, axis.fraction(0.0));
    push_line_ends(c.out, c.plot_left, y, plot_right(c), y);
  }
  push_stroke(c.out, style_record().zero_line);
  c.out.append(" class=\"zq-zl\"/>");
}

// Draws count + 1 ticks at equal steps. A count of 4 from 0 to 200 puts tick 1 at t = 0.25 with
// the value 50. A count of 0 gives the single tick at min, and a negative count draws nothing.
void svg_write_x_ticks(ChartCanvas& c, int32_t count, double min, double max, bool grid) {
  for (int32_t i = 0; count >= 0 && i <= count; ++i) {
    double t = tick_t(i, count);
    int32_t x = sat_sum(int64_t{c.plot_left} + sat_i32(c.plot_width * t));
    // Tick 0 falls on plot_left, the plot's left edge, so it gets no gridline.
    if (grid && i > 0) svg_write_vgrid_line(c.out, x, c.plot_top, plot_bottom(c));
    svg_write_x_tick(c.out, x, sat_sum(int64_t{plot_bottom(c)} + 14), t * (max - min) + min);
  }
}

namespace {

// Which stroke of the style record the gridlines take: grid or light_grid.
enum class YGrid : bool { Standard, Light };

// count + 1 ticks from the foot up: the gridline (all but the first), then the
// label `dy` px below the tick's row, its number written by `label(t)`.
template <class Label>
void write_y_ticks_with(ChartCanvas& c, int32_t count, bool grid, YGrid style, int32_t dy, Label&& label) {
  for (int32_t i = 0; count >= 0 && i <= count; ++i) {
    const double t = tick_t(i, count);
    const int32_t y = y_at(c, t);
    // Tick 0 is on the plot's bottom edge. The others draw their line before their label, so the
    // text lies above the line in painting order.
    if (grid && i > 0) {
      if (style == YGrid::Standard) {
        svg_write_hgrid_line(c.out, c.plot_left, plot_right(c), y);
      } else {
        c.out.append("<line");
        push_line_ends(c.out, c.plot_left, y, plot_right(c), y);
        push_stroke(c.out, style_record().light_grid);
        c.out.append(" class=\"zq-gl\"/>");
      }
    }
    // The label ends 4 px left of the plot. dy moves the baseline down from the tick's row,
    // because SVG places text by its baseline and the digits would otherwise stand wholly above
    // the line.
    open_y_tick(c.out, sat_sum(int64_t{c.plot_left} - 4), sat_sum(int64_t{y} + dy));
    // The callback appends straight to c.out, so it has to run between the opening tag and
    // </text>, and must write only text that needs no escaping.
    label(t);
    c.out.append("</text>");
  }
}

}  // namespace

void svg_write_y_ticks(ChartCanvas& c, int32_t count, double min, double max, bool grid) {
  write_y_ticks_with(c, count, grid, YGrid::Standard, 4,
                     [&](double t) { push_y_tick_label(c.out, t * (max - min) + min); });
}

// Takes positions and values from the axis's own tick list, so the steps need not be equal; an
// empty list draws nothing.
void svg_write_y_ticks(ChartCanvas& c, const ValueAxis& axis, bool grid) {
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const AxisTick& t = axis.ticks[i];
    const int32_t y = y_at(c, t.fraction);
    if (grid && i > 0) svg_write_hgrid_line(c.out, c.plot_left, plot_right(c), y);
    svg_write_y_tick(c.out, sat_sum(int64_t{c.plot_left} - 4), sat_sum(int64_t{y} + 4), axis, t.value);
  }
}

// For callers that fix the number of decimals themselves: with 1 decimal, the value 2.5 is written
// "2.5" where push_y_tick_label would give "2.50".
void svg_write_y_ticks_decimals(ChartCanvas& c, int32_t count, double min, double max, bool grid, int decimals) {
  write_y_ticks_with(c, count, grid, YGrid::Standard, 4,
                     [&](double t) { push_fixed_decimals(c.out, t * (max - min) + min, decimals); });
}

void svg_write_y_ticks_light_grid(ChartCanvas& c, int32_t count, double min, double max, bool grid) {
  write_y_ticks_with(c, count, grid, YGrid::Light, 3, [&](double t) { push_fixed2(c.out, t * (max - min) + min); });
}

// The range starts at 0, so a tick's value is just t * max: with max 20 and count 4 the labels are
// 0, 5, 10, 15 and 20.
void svg_write_y_count_ticks(ChartCanvas& c, int32_t count, double max, bool grid) {
  write_y_ticks_with(c, count, grid, YGrid::Standard, 3, [&](double t) { push_count_tick_label(c.out, t * max); });
}

void svg_write_y_count_ticks(ChartCanvas& c, const ValueAxis& axis, bool grid) {
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const AxisTick& t = axis.ticks[i];
    const int32_t y = y_at(c, t.fraction);
    if (grid && i > 0) svg_write_hgrid_line(c.out, c.plot_left, plot_right(c), y);
    // The baseline is 3 px below the row, as for the other count ticks, where svg_write_y_ticks
    // uses 4.
    open_y_tick(c.out, sat_sum(int64_t{c.plot_left} - 4), sat_sum(int64_t{y} + 3));
    axis.write_label(c.out, t.value);
    c.out.append("</text>");
  }
}

namespace {

// A legend entry up to its name: the group, the swatch, the text's opening.
void open_legend_item(std::string& out, int32_t series, uint32_t colour, int32_t x, int32_t y) {
  // Leaves both <g> and <text> open: every caller must write the name and then "</text></g>". The
  // series number on the group ties the entry to its series.
  out.append("<g data-legend=\"1\" data-series=\"");
  push_int(out, series);
  out.append("\"><rect x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
  out.append("\" width=\"12\" height=\"12\" rx=\"2\" fill=\"#");
  append_hex6(out, colour);
  out.append("\"/>");
  const TextRole& role = style_record().legend;
  // The name starts 16 px from the swatch's left edge, 12 for the swatch and 4 of gap, with its
  // baseline 10 px below the swatch's top.
  xy(out, sat_sum(int64_t{x} + 16), sat_sum(int64_t{y} + 10));
  out.push_back('"');
  push_font(out, role.font);
  out.append(" fill=\"");
  push_colour(out, page_ink(role.ink));
  out.append("\">");
}

}  // namespace

// The limit is compared with the name's length in bytes, not letters: with a limit of 14, a name
// of ten Cyrillic letters takes 20 bytes and goes to append_cut_label. An empty name gets no entry
// at all.
void svg_write_legend_item(std::string& out, int32_t series, std::string_view name, uint32_t colour, int32_t x,
                           int32_t y, size_t name_limit) {
  if (name.empty()) return;
  open_legend_item(out, series, colour, x, y);
  // A long name is cut at a grapheme boundary with "…", whole in its <title>.
  if (name.size() > name_limit) append_cut_label(out, name, name_limit);
  else append_xml_escaped(out, name);
  out.append("</text></g>");
}

// For names already shortened by the caller. The whole name is added as a <title> only when the
// shown form differs from it.
void svg_write_legend_entry(std::string& out, int32_t series, std::string_view name, std::string_view shown,
                            uint32_t colour, int32_t x, int32_t y) {
  if (name.empty()) return;
  open_legend_item(out, series, colour, x, y);
  append_xml_escaped(out, shown);
  if (shown != name) {
    out.append("<title>");
    append_xml_escaped(out, name);
    out.append("</title>");
  }
  out.append("</text></g>");
}

void svg_write_legend_item(std::string& out, int32_t series, std::string_view name, uint32_t colour, int32_t x,
                           int32_t y, size_t name_limit, double room) {
  // Widths are measured at the legend role's size, the one open_legend_item draws with.
  const double size = style_record().legend.font.size;
  if (name.size() <= name_limit && text_width_estimate(name, size) <= room) {
    svg_write_legend_item(out, series, name, colour, x, y, name_limit);
    return;
  }
  open_legend_item(out, series, colour, x, y);
  // The byte cut is tried first. Only if even the cut name is wider than the room is the name
  // shortened by its width in pixels, with the whole name kept in a <title>.
  if (legend_name_width(name, name_limit, size) <= room) {
    append_cut_label(out, name, name_limit);
  } else {
    append_xml_escaped(out, shorten_to_width(name, room, size));
    out.append("<title>");
    append_xml_escaped(out, name);
    out.append("</title>");
  }
  out.append("</text></g>");
}

void svg_write_legend(ChartCanvas& c, std::span<const std::string_view> names, std::span<const uint32_t> colours,
                      std::string_view position) {
  const int64_t n = static_cast<int64_t>(names.size());
  int32_t right = sat_sum(int64_t{c.plot_left} + c.plot_width - 4), left = sat_sum(int64_t{c.plot_left} + 8);
  // bottom is the top of the first of n rows of 22 px that end at the plot's foot. With plot_top
  // 40, plot_height 300 and 3 names it is 340 - 66 = 274, and the rows stand at 274, 296 and 318.
  int32_t top = sat_sum(int64_t{c.plot_top} + 4), bottom = sat_sum(int64_t{c.plot_top} + c.plot_height - 22 * n);
  int32_t x, y;
  const bool at_bottom = position == "bottom" || position == "bottom-right" || position == "bottom-left";
  // A position that matches none of the words puts the legend outside the plot, 14 px right of it.
  if (position == "top" || position == "top-right") x = right, y = top;
  else if (position == "left" || position == "top-left") x = left, y = top;
  else if (position == "bottom" || position == "bottom-right") x = right, y = bottom;
  else if (position == "bottom-left") x = left, y = bottom;
  else x = sat_sum(int64_t{c.plot_left} + c.plot_width + 14), y = c.plot_top;
  // The cut length starts from 14, and a canvas with a known width also passes the room from x to
  // its right edge. The names are then shortened together, not one by one, with 16 px taken off
  // the room for the swatch and its gap.
  const size_t cut = c.width > 0 ? distinct_name_cut(names, 14, static_cast<double>(int64_t{c.width} - x)) : 14;
  const std::vector<std::string> shown =
      c.width > 0 ? legend_names_apart(names, cut, static_cast<double>(int64_t{c.width} - x - 16))
                  : legend_names_apart(names, cut);
  // The starting layout is one column showing every name. It stands as it is when the canvas lacks
  // a width or height, and is replaced below otherwise.
  LegendLayout at;
  at.count = at.shown = names.size();
  at.rows = std::max<size_t>(names.size(), 1);
  at.x0 = x;
  at.y0 = y;
  // A canvas that knows its size keeps the entries inside it.
  if (c.width > 0 && c.height > 0) {
    LegendLayoutRequest q;
    q.count = names.size();
    q.x = x;
    // A bottom-anchored request gives the row of the last entry, not the first: in the example
    // above, 274 + 44 = 318.
    q.y = at_bottom ? sat_sum(int64_t{y} + 22 * (n - 1)) : y;
    q.bottom_anchored = at_bottom;
    q.row_pitch = 22;
    q.entry_width = legend_shown_entry_width(shown, style_record().legend.font.size);
    q.right = c.width;
    q.bottom = c.height;
    at = legend_layout(q);
  }
  // The loop runs to at.shown, not names.size(), because the layout may show fewer entries than
  // there are names. The names and their shortened forms share the index i.
  for (size_t i = 0; i < at.shown; ++i)
    svg_write_legend_entry(c.out, legend_series_index(i), names[i], shown[i], palette_colour(colours, i), at.x(i),
                           at.y(i));
  svg_write_legend_more(c.out, at, names);
}

void svg_write_legend(ChartCanvas& c, std::span<const std::string> names, std::span<const uint32_t> colours,
                      std::string_view position) {
  // The views point into the caller's strings, which outlive this call; only the views are copied.
  std::vector<std::string_view> views(names.begin(), names.end());
  svg_write_legend(c, views, colours, position);
}

}  // namespace zq::plot
