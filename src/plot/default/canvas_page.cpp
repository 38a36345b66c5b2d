/*
 * Writes a canvas point page as one string of HTML and script, and works out the axes its points
 * are placed by. page_axes measures the data and settles the left margin and the scales, and
 * write_page_axes_ticks turns its result into tick declarations of the form PageData::ticks holds.
 * write_canvas_page appends head, frame, script and tail to one buffer, in that order. write_open
 * stops in the middle of a var statement and write_page_script carries on from there, so nothing
 * may come between them. canvas_picture.cpp reads the variables back by name, so a renamed one has
 * to change there too.
 */
#include "plot/default/canvas_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "html/page.hpp"
#include "html/page_inspection.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/page_buffer.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot::canvas {

// An empty or all-NaN list leaves min at +infinity and max at -infinity; range() then falls back
// to 1e-12, but min stays infinite.
Extent extent_of(std::span<const double> values) {
  Extent e;
  for (double v : values) {
    // Two separate tests, not an else: the first number has to replace both infinities, or a
    // falling list would never set max.
    if (v < e.min) e.min = v;
    if (v > e.max) e.max = v;
  }
  return e;
}

// The upper bound is applied before the lower one, so a limit of 0 (hi = -1) still ends at 0. The
// cast drops the fraction: with limit 100, 99.7 is held to 99 and 41.9 gives 41. NaN leaves first
// because it would pass every comparison and reach the cast.
int16_t quantise(double v, int32_t limit) {
  if (std::isnan(v)) return 0;
  const double hi = static_cast<double>(limit) - 1.0;
  if (v > hi) v = hi;
  if (v < 0.0) v = 0.0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<int16_t>(v);
}

// Calls `escape` even for empty text, so PageData::escape, null by default, must be set before
// anything is written.
void quoted(std::string& out, std::string_view text, Escape escape) {
  out.push_back('\'');
  escape(out, text);
  out.push_back('\'');
}

void quoted_list(std::string& out, const std::vector<std::string>& items, Escape escape) {
  out.push_back('[');
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back(',');
    quoted(out, items[i], escape);
  }
  out.push_back(']');
}

namespace {

constexpr std::string_view kTipStyle =
    "position:absolute;pointer-events:none;opacity:0;transition:opacity .15s;background:#0b0e18;color:#f1f5f9;"
    "font:12px -apple-system,Arial,sans-serif;border-radius:8px;padding:6px 10px;white-space:nowrap;"
    "box-shadow:0 4px 16px rgba(0,0,0,.4);z-index:10";

// The number forms, then the script (src/html/scripts/canvas_page.js) and
// what makes its legend rows buttons.
constexpr std::string_view kPageScript =
#include "html/scripts/number_values.js.inc"
#include "html/scripts/canvas_page.js.inc"
#include "html/scripts/key_button.js.inc"
    ;

// "['...','...']": each group's points in Base64.
void points_list(std::string& out, const PageData& d) {
  // Base64 has neither quotes nor brackets, so the texts need no escape, and read_canvas can take
  // the first ']' after "GD=[" as the end of the list.
  out.push_back('[');
  for (size_t g = 0; g < d.members.size(); ++g) {
    if (g) out.push_back(',');
    out.push_back('\'');
    append_points_base64(out, *d.x, *d.y, d.members[g], d.counts[g]);
    out.push_back('\'');
  }
  out.push_back(']');
}

}  // namespace

void write_open(std::string& out, const Frame& f) {
  out.append("<div style=\"position:relative;display:inline-block\"><canvas id=\"zqcv");
  push_u64(out, f.id);
  out.append("\" width=\"");
  push_int(out, f.width);
  out.append("\" height=\"");
  push_int(out, f.height);
  out.append("\"");
  // The picture is pixels: its title names it for assistive technology.
  if (!f.title.empty()) {
    out.append(" role=\"img\" aria-label=\"");
    html::append_xml_escaped(out, f.title);
    out.push_back('"');
  }
  out.append(" style=\"display:block\"></canvas><div id=\"zqtip");
  push_u64(out, f.id);
  out.append("\" style=\"");
  out.append(kTipStyle);
  out.append("\"></div></div><script>(function(){var cv=document.getElementById('zqcv");
  push_u64(out, f.id);
  out.append("'),ctx=cv.getContext('2d'),tip=document.getElementById('zqtip");
  push_u64(out, f.id);
  out.append("');var pL=");
  push_int(out, f.left);
  out.append(",pT=");
  push_int(out, f.top);
  out.append(",pW=");
  push_int(out, f.plot_w);
  out.append(",pH=");
  push_int(out, f.plot_h);
  out.append(",W=");
  push_int(out, f.width);
  out.append(",H=");
  push_int(out, f.height);
  out.append(",minX=");
  text::append_json_number(out, f.min_x);
  out.append(",minY=");
  text::append_json_number(out, f.min_y);
  out.append(",rX=");
  text::append_json_number(out, f.range_x);
  out.append(",rY=");
  text::append_json_number(out, f.range_y);
  out.append(",N=");
  push_u64(out, f.count);
}

void write_page_script(std::string& out, const PageData& d) {
  out.append(";var hidden={};var GD=");
  points_list(out, d);
  out.append(",GC=");
  quoted_list(out, d.colours, d.escape);
  // The legend draws a name of more than 22 bytes cut, with "…" (GS); the
  // card keeps it whole (GN).
  std::vector<std::string> shown;
  shown.reserve(d.names.size());
  for (const auto& name : d.names) shown.push_back(cut_with_ellipsis(name, 22));
  out.append(",GN=");
  quoted_list(out, d.names, d.escape);
  out.append(",GS=");
  quoted_list(out, shown, d.escape);
  out.append(";var GK=[");
  // The counts go beside the packed points because the bytes alone do not tell them: two axes of
  // width 0 pack any number of points into no bits.
  for (size_t g = 0; g < d.counts.size(); ++g) {
    if (g) out.push_back(',');
    push_u64(out, d.counts[g]);
  }
  out.append("],AX=");
  write_axis_code(out, d.x->code);
  out.append(",AY=");
  write_axis_code(out, d.y->code);
  out.append(";var GL=");
  out.push_back(d.gridlines ? '1' : '0');
  out.append(";var TT=");
  quoted(out, d.title, d.escape);
  out.append(",XL=");
  quoted(out, d.x_label, d.escape);
  out.append(",YL=");
  quoted(out, d.y_label, d.escape);
  out.append(";");
  // The ticks bring their own closing semicolon, which is why a new var statement can start right
  // after them.
  out.append(d.ticks);
  out.append("var RC=[");
  for (size_t k = 0; k < d.curve.size(); ++k) {
    if (k) out.push_back(',');
    push_int(out, d.curve[k].first);
    out.push_back(',');
    push_int(out, d.curve[k].second);
  }
  auto int_list = [&](const std::vector<int32_t>& v) {
    out.push_back('[');
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out.push_back(',');
      push_int(out, v[i]);
    }
    out.push_back(']');
  };
  out.append("],CPX=");
  int_list(d.centre_x);
  out.append(",CPY=");
  int_list(d.centre_y);
  out.append(",NOTE=");
  quoted(out, d.note, d.escape);
  out.append(";");
  out.append(kPageScript);
  out.append("})();</script>");
}

std::string write_canvas_page(std::string_view title, const Frame& f, const PageData& d) {
  // The points, then what the page writes once, with room for its escapes.
  size_t bytes = html::page_frame_bytes() + kPageScript.size() + d.ticks.size() + 2 * title.size() + 4096;
  // The 3 covers two quotes and a comma around each group.
  for (size_t count : d.counts) bytes += points_base64_size(*d.x, *d.y, count) + 3;
  for (const auto& texts : {d.names, d.colours})
    for (const std::string& t : texts) bytes += 4 * t.size() + 8;
  bytes += 2 * (d.title.size() + d.x_label.size() + d.y_label.size() + d.note.size());
  // Two 32-bit numbers take at most 11 characters each and a comma apiece, 24 in all, for a curve
  // point or a centre. Centres are counted by centre_x alone, as centre_y is taken to be as long.
  bytes += 24 * (d.curve.size() + d.centre_x.size());
  std::string out;
  reserve_page_text(out, bytes);
  write_page_head(out, title, f.id);
  write_open(out, f);
  write_page_script(out, d);
  html::html_write_page_tail(out, f.id, "[]");
  return out;
}

void write_axis_ticks(std::string& out, const ValueAxis& x, const ValueAxis& y, int32_t left, int32_t plot_w,
                      int32_t width) {
  auto list = [&](const ValueAxis& a, bool with_align, int32_t plot_w) {
    out.push_back('[');
    for (size_t i = 0; i < a.ticks.size(); ++i) {
      if (i) out.push_back(',');
      out.push_back('[');
      text::append_json_number(out, a.ticks[i].fraction);
      out.append(",'");
      const std::string t = a.label(a.ticks[i].value);
      out.append(t);
      out.push_back('\'');
      if (with_align) {
        // The tick's pixel, halves rounded up: with left 60 and plot_w 501, fraction 0.5 gives 60
        // + floor(251.0) = 311. The anchor is chosen for this place and the text's width within
        // the canvas.
        const double px = left + std::floor(a.ticks[i].fraction * plot_w + 0.5);
        const std::string_view anchor = centred_anchor(px, t, 9, width);
        out.append(anchor == "start" ? ",'left'" : anchor == "end" ? ",'right'" : ",'center'");
      }
      out.push_back(']');
    }
    out.push_back(']');
  };
  out.append("var YT=");
  list(y, false, 0);
  out.append(",XT=");
  list(x, true, plot_w);
  out.append(";");
}

// Only v >= 1000 is written whole, so 1234.5 becomes 1235, while negative values of any size keep
// two decimals. ticks_of in canvas_picture.cpp follows the same rule.
void push_fifth_tick_label(std::string& out, double v) {
  if (v >= 1000.0) text::append_plain_decimal(out, std::floor(v + 0.5));
  else push_fixed2(out, v);
}

void write_fifth_ticks(std::string& out, const Extent& x, const Extent& y) {
  auto list = [&](const Extent& e) {
    out.push_back('[');
    // Six ticks, both ends included. They carry no alignment item, so ticks_of leaves them
    // centred.
    for (int k = 0; k <= 5; ++k) {
      if (k) out.push_back(',');
      const double f = k / 5.0;
      out.push_back('[');
      text::append_json_number(out, f);
      out.append(",'");
      push_fifth_tick_label(out, e.min + f * e.range());
      out.append("']");
    }
    out.push_back(']');
  };
  out.append("var YT=");
  list(y);
  out.append(",XT=");
  list(x);
  out.append(";");
}

PageAxes page_axes(std::span<const double> x, std::span<const double> y, int32_t left, int32_t plot_w, int32_t width,
                   int32_t y_title) {
  PageAxes a;
  a.ex = extent_of(x);
  a.ey = extent_of(y);
  auto axis_of = [&](std::span<const double> v, const Extent& e, double room, double extent) {
    ValueAxisRequest q;
    q.data = finite_range(v);
    q.proposal = {e.min, e.range(), 5, push_fifth_tick_label};
    q.label_room = room;
    q.extent_px = extent;
    return value_axis(q);
  };
  // The y axis comes first: the width of its tick texts decides the left margin, and with it the
  // width the x axis gets.
  a.y = axis_of(y, a.ey, left - 4, 0);
  // The margin only ever grows, and the plot gives up what it gains, so the right edge stays put.
  // With left 60 and plot_w 500, a need of 70 plus a y_title of 14 gives left 84 and plot_w 476,
  // still ending at 560.
  a.left = std::max<int32_t>(left, a.y.kept ? 0 : sat_sum(int64_t{axis_margin_for(a.y, 4)} + y_title));
  a.plot_w = sat_sum(int64_t{plot_w} - (a.left - left));
  // A centred text on an end tick reaches half its width past the plot, so its room is twice the
  // smaller side margin: with width 600, left 84 and plot_w 476 the right side has 40, which
  // allows 80.
  a.x = axis_of(x, a.ex, 2.0 * std::min<int64_t>(a.left, int64_t{width} - a.left - a.plot_w), a.plot_w);
  a.kept = a.x.kept && a.y.kept;
  a.min_x = a.x.min;
  a.range_x = a.x.span;
  a.min_y = a.y.min;
  a.range_y = a.y.span;
  return a;
}

void write_page_axes_ticks(std::string& out, const PageAxes& a, int32_t width) {
  // If just one axis was replaced, both are still written from their ValueAxis, the kept one
  // included, with a.left and a.plot_w as page_axes widened them.
  if (a.kept) write_fifth_ticks(out, a.ex, a.ey);
  else write_axis_ticks(out, a.x, a.y, a.left, a.plot_w, width);
}

}  // namespace zq::plot::canvas
