/*
 * Redraws a finished canvas point page as an SVG picture, using nothing but the page's own text.
 * read_canvas finds the script behind the canvas marker, reads its declarations and unpacks the
 * points into pixels with the placement the page uses; draw_canvas then paints the resulting
 * CanvasData. Declarations that are needed but absent or inconsistent end the reading with no
 * value, and canvas_page_picture answers that with an empty string. The variable names and the
 * packing must stay in step with what canvas_page.cpp writes.
 */
#include "plot/default/canvas_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "html/page_inspection.hpp"
#include "html/script_values.hpp"
#include "plot/default/canvas_values.hpp"
#include "plot/statistical/common/css_colour.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// Must match the opening of the canvas tag in write_open byte for byte: it both recognises a page
// and marks where reading starts.
constexpr std::string_view kCanvasMarker = "<canvas id=\"zqcv";
// What a picture may measure: past this a page's numbers are not ours.
constexpr double kLargestSide = 20000.0;

// Math.round of the page script: halves up.
int32_t js_round(double v) { return sat_i32(std::floor(v + 0.5)); }

// A tick: its place along the axis (0 to 1), text and anchor.
struct Tick {
  // Measured from the left for x and from the bottom for y; draw_canvas turns the latter round.
  double fraction;
  std::string text;
  // A view, so it may only be given string literals, as ticks_of does.
  std::string_view anchor = "middle";
};

// What the page's script draws, as it declares it.
struct CanvasData {
  int32_t left = 0, top = 0, plot_w = 0, plot_h = 0, width = 0, height = 0;
  // Counted from the plot's top left corner, not the canvas'; left and top are added when drawing.
  std::vector<std::string> pixels;  // per group: the points' pixels, little-endian 16-bit x, y pairs
  std::vector<uint32_t> colours;
  std::vector<std::string> names;
  bool gridlines = false;
  std::string title, x_label, y_label, note;
  std::vector<Tick> x_ticks, y_ticks;
  // Canvas pixels already, drawn without adding left and top. The curve is flat: x, y, x, y.
  std::vector<double> curve, centre_x, centre_y;
};

// The page's own tick texts where it lists them, else its fifths of each
// extent written as its lab() writes them: whole from 1000 up, else two
// decimals.
std::vector<Tick> ticks_of(const html::ScriptValues& v, std::string_view list, std::string_view min_name,
                           std::string_view range_name) {
  std::vector<Tick> ticks;
  if (const auto rows = v.item_lists(list)) {
    for (const auto& row : *rows) {
      // A row needs a numeric place and a text; others are dropped without giving up the list.
      if (row.size() < 2 || row[0].is_text) continue;
      Tick t{row[0].number, row[1].is_text ? row[1].text : std::string()};
      if (!row[1].is_text) push_fixed2(t.text, row[1].number);
      // Turns the canvas alignment words of write_axis_ticks back into SVG anchors; any other word
      // means the middle.
      if (row.size() > 2 && row[2].is_text) t.anchor = row[2].text == "left" ? "start" : row[2].text == "right" ? "end" : "middle";
      ticks.push_back(std::move(t));
    }
    // A list that was read is final, even if every row was dropped: the fifths below are for pages
    // that declare none.
    return ticks;
  }
  const double min = v.number(min_name).value_or(0.0), range = v.number(range_name).value_or(1.0);
  for (int i = 0; i <= 5; ++i) {
    const double f = i / 5.0, value = min + f * range;
    Tick t{f, {}};
    // With min 0 and range 5000 the first tick takes the two-decimal form and the second is
    // written as 1000.
    if (value >= 1000.0) push_int(t.text, js_round(value));
    else push_fixed2(t.text, value);
    ticks.push_back(std::move(t));
  }
  return ticks;
}

std::optional<CanvasData> read_canvas(std::string_view page) {
  const std::string_view script = html::script_after(page, kCanvasMarker);
  // The packed points are nearly all of the script: they are read on their
  // own, the other declarations from the rest.
  const size_t points_at = script.find("GD=[");
  const size_t points_end = points_at == std::string_view::npos ? points_at : script.find(']', points_at);
  // A missing "GD=[" has set points_end to npos as well, so one test covers both.
  if (points_end == std::string_view::npos) return std::nullopt;
  const std::string rest = std::string(script.substr(0, points_at)) + std::string(script.substr(points_end + 1));
  const html::ScriptValues v(rest);
  CanvasData d;
  int32_t* const sizes[] = {&d.left, &d.top, &d.plot_w, &d.plot_h, &d.width, &d.height};
  constexpr std::string_view kSizes[] = {"pL", "pT", "pW", "pH", "W", "H"};
  for (size_t k = 0; k < 6; ++k) {
    const std::optional<double> n = v.number(kSizes[k]);
    // Written as a negated <= so that NaN fails too; what passes fits the cast to int32_t.
    if (!n || !(std::fabs(*n) <= kLargestSide)) return std::nullopt;
    *sizes[k] = static_cast<int32_t>(*n);
  }
  if (d.width <= 0 || d.height <= 0) return std::nullopt;
  const std::optional<std::vector<std::string>> groups =
      html::ScriptValues(script.substr(points_at, points_end + 1 - points_at)).texts("GD");
  const std::optional<std::vector<double>> counts = v.numbers("GK"), x_code = v.numbers("AX"), y_code = v.numbers("AY");
  const std::optional<double> min_x = v.number("minX"), min_y = v.number("minY"), range_x = v.number("rX"),
                              range_y = v.number("rY");
  canvas::AxisCode ax, ay;
  if (!groups || !counts || counts->size() != groups->size() || !x_code || !y_code || !min_x || !min_y || !range_x ||
      !range_y || !canvas::read_axis_code(*x_code, ax) || !canvas::read_axis_code(*y_code, ay))
    return std::nullopt;
  // Every point where the page's script puts it: from the value its card reads.
  const canvas::Placement at(*min_x, *range_x, *min_y, *range_y, d.plot_w, d.plot_h);
  for (size_t g = 0; g < groups->size(); ++g) {
    std::optional<std::string> bytes = charts::base64_decode((*groups)[g]);
    const double count = (*counts)[g];
    const uint64_t bits = uint64_t{ax.width} + ay.width;
    // The count must be a whole number, not negative, and covered by the bytes: at 12 + 10 bits a
    // point, 11 bytes hold 88 bits and so at most 4 points. Without this a wrong count would have
    // unpack_points asked for more than there is.
    if (!bytes || !(count >= 0) || count != std::floor(count) || (bits && count > 8.0 * bytes->size() / bits))
      return std::nullopt;
    // Points of no bits all stand on one pixel.
    const auto drawn = static_cast<size_t>(bits ? count : std::min(count, 1.0));
    const std::vector<double> values = canvas::unpack_points(ax, ay, *bytes, drawn);
    // Added even for a group without points, so that index g keeps meaning the same group and
    // colour.
    std::string& pairs = d.pixels.emplace_back();
    pairs.reserve(2 * values.size());
    for (size_t k = 0; k + 1 < values.size(); k += 2) {
      const auto px = static_cast<uint16_t>(at.px(values[k])), py = static_cast<uint16_t>(at.py(values[k + 1]));
      const char rec[4] = {static_cast<char>(px & 0xFF), static_cast<char>(px >> 8), static_cast<char>(py & 0xFF),
                           static_cast<char>(py >> 8)};
      pairs.append(rec, 4);
    }
  }
  for (const std::string& c : v.texts("GC").value_or(std::vector<std::string>{}))
    d.colours.push_back(css_colour(c).value_or(0x6366F1u));
  // Keeps the palette from being empty, as it is indexed for each group and each centre.
  if (d.colours.empty()) d.colours.push_back(0x6366F1u);
  // GN has the names whole; GS, the cut ones, is left alone.
  d.names = v.texts("GN").value_or(std::vector<std::string>{});
  d.gridlines = v.number("GL").value_or(0.0) == 1.0;
  d.title = v.text("TT").value_or("");
  d.x_label = v.text("XL").value_or("");
  d.y_label = v.text("YL").value_or("");
  // The sources are tried in order: NOTE, which write_page_script writes, then IN, and last the
  // point count, if the script itself contains the code that draws it.
  if (std::optional<std::string> note = v.text("NOTE")) {
    d.note = std::move(*note);
  } else if (std::optional<std::string> inertia = v.text("IN")) {
    d.note = std::move(*inertia);
  } else if (rest.find("fillText('n='+N") != std::string::npos) {
    d.note = "n=";
    push_u64(d.note, static_cast<uint64_t>(std::max(0.0, v.number("N").value_or(0.0))));
  }
  d.y_ticks = ticks_of(v, "YT", "minY", "rY");
  d.x_ticks = ticks_of(v, "XT", "minX", "rX");
  d.curve = v.numbers("RC").value_or(std::vector<double>{});
  d.centre_x = v.numbers("CPX").value_or(std::vector<double>{});
  d.centre_y = v.numbers("CPY").value_or(std::vector<double>{});
  return d;
}

// One group's points as the pixel runs their 2 x 2 squares cover, row by
// row: a stroke 2 px wide along each run ("M x y h w", then relative moves).
void write_point_runs(std::string& out, const CanvasData& d, std::string_view pixels, uint32_t colour) {
  // The squares' corners on the canvas, from -1 to the width and height.
  const int64_t columns = int64_t{d.width} + 2, rows = int64_t{d.height} + 2;
  // One byte per possible corner, so points on the same pixel merge. At width 600 there are 602
  // columns: x = -1 is column 0 and x = 600 is column 601.
  std::vector<uint8_t> filled(static_cast<size_t>(columns * rows), 0);
  bool any = false;
  for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(pixels[i + k])); };
    // The cast to int16_t brings the sign back: bytes FF FF are -1, not 65535.
    const int64_t x = static_cast<int16_t>(byte(0) | byte(1) << 8), y = static_cast<int16_t>(byte(2) | byte(3) << 8);
    // Has to come before the index below, which would otherwise fall outside the grid or into
    // another row.
    if (x < -1 || y < -1 || x > d.width || y > d.height) continue;  // off the canvas
    filled[static_cast<size_t>((y + 1) * columns + x + 1)] = 1;
    any = true;
  }
  if (!any) return;
  out.append("<path fill=\"none\" stroke=\"");
  push_colour(out, colour);
  out.append("\" stroke-width=\"2\" d=\"");
  int64_t at_x = 0, at_y = 0;
  bool first = true;
  for (int64_t row = 0; row < rows; ++row) {
    const uint8_t* cells = filled.data() + row * columns;
    for (int64_t c = 0; c < columns; ++c) {
      if (!cells[c]) continue;
      // Squares two pixels or less apart touch: one run.
      int64_t last = c;
      // A square is two pixels wide, so one empty cell between two filled ones leaves no gap.
      // Filled cells 5, 7, 8 and 11 give a run from 5 to 8 and a new one at 11. A step of 2 is
      // taken only onto a filled cell, so `last` always ends on one.
      while (last + 1 < columns && (cells[last + 1] || (last + 2 < columns && cells[last + 2])))
        last += cells[last + 1] ? 1 : 2;
      // Column c stands for x = c - 1. Row stands for y = row - 1, yet sy is top + row: the middle
      // of the square, from which the 2 px stroke reaches one pixel up and down. The width counts
      // the last square's second pixel.
      const int64_t sx = int64_t{d.left} + c - 1, sy = int64_t{d.top} + row, w = last - c + 2;
      out.push_back(first ? 'M' : 'm');
      // Later moves start from the end of the previous run, so at_x must include its width. With
      // left 60, runs at x = 5 of width 5 and x = 11 of width 2 on canvas row 48 read "M65 48h5m1
      // 0h2".
      push_int(out, sat_i32(first ? sx : sx - at_x));
      out.push_back(' ');
      push_int(out, sat_i32(first ? sy : sy - at_y));
      out.push_back('h');
      push_int(out, sat_i32(w));
      at_x = sx + w;
      at_y = sy;
      first = false;
      c = last;
    }
  }
  out.append("\"/>");
}

void write_grey_text(std::string& out, int32_t x, int32_t y, std::string_view text) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
  // The legend's font in the ticks' quiet grey.
  const StyleRecord& style = style_record();
  out.push_back('"');
  out.append(TextLook(style.legend.font, page_ink(style.tick.ink)).spaced());
  out.append(">");
  append_xml_escaped(out, text);
  out.append("</text>");
}

// A k-means centre: a cross in white under one in its cluster's colour.
void write_centre(std::string& out, int32_t cx, int32_t cy, uint32_t colour) {
  // The white cross is drawn first at 3.5 px and the coloured one over it at 2 px, which leaves a
  // white rim of 0.75 px on each side. The arms reach 9 px from the centre.
  for (int s = 0; s < 2; ++s) {
    out.append("<path d=\"M");
    push_int(out, sat_sum(int64_t{cx} - 9));
    out.push_back(' ');
    push_int(out, cy);
    out.append("h18M");
    push_int(out, cx);
    out.push_back(' ');
    push_int(out, sat_sum(int64_t{cy} - 9));
    out.append("v18\" stroke=\"");
    if (s) push_colour(out, colour);
    else out.append("#fff");
    out.append(s ? "\" stroke-width=\"2\"/>" : "\" stroke-width=\"3.5\"/>");
  }
}

// Later elements cover earlier ones, so the order of the calls is the stacking: grid and axes,
// texts, points, curve, note, centres, legend.
std::string draw_canvas(const CanvasData& d) {
  // A named object, so that it lasts until the function returns and spans every writer called
  // below.
  const PageBackgroundScope background(0xffffff);  // the script paints white
  std::string out;
  size_t bytes = 4096;
  for (const std::string& p : d.pixels) bytes += p.size() * 2;
  out.reserve(bytes);
  svg_open_root(out, d.width, d.height);
  out.append("><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>");
  const int32_t bottom = sat_sum(int64_t{d.top} + d.plot_h), right = sat_sum(int64_t{d.left} + d.plot_w);
  // SVG's y runs downwards, hence 1 - fraction: with top 40 and plot_h 300, fraction 0.2 lies at
  // 40 + 240 = 280.
  auto tick_y = [&](const Tick& t) { return sat_sum(int64_t{d.top} + js_round((1.0 - t.fraction) * d.plot_h)); };
  // Starts at the second tick; for the fifths the first one lies on the x axis line.
  if (d.gridlines)
    for (size_t i = 1; i < d.y_ticks.size(); ++i) svg_write_hgrid_line(out, d.left, right, tick_y(d.y_ticks[i]));
  svg_write_axes(out, d.left, d.top, d.plot_w, d.plot_h);
  for (const Tick& t : d.y_ticks) svg_write_y_tick_text(out, d.left - 4, sat_sum(int64_t{tick_y(t)} + 3), t.text);
  for (const Tick& t : d.x_ticks)
    svg_write_x_tick_text(out, sat_sum(int64_t{d.left} + js_round(t.fraction * d.plot_w)), sat_sum(int64_t{bottom} + 14),
                          t.text, t.anchor);
  svg_write_y_label(out, d.y_label, 14, d.top, d.plot_h);
  svg_write_x_label(out, d.x_label, sat_sum(int64_t{d.left} + d.plot_w / 2), d.height - 4);
  svg_write_title(out, d.title, d.width / 2, 22, d.width);
  for (size_t g = 0; g < d.pixels.size(); ++g) write_point_runs(out, d, d.pixels[g], palette_colour(d.colours, g));
  // Four numbers make two points, the least a line needs.
  if (d.curve.size() >= 4) {
    out.append("<polyline fill=\"none\" stroke=\"#ef4444\" stroke-width=\"2\" stroke-dasharray=\"8,4\" points=\"");
    for (size_t k = 0; k + 1 < d.curve.size(); k += 2) {
      if (k) out.push_back(' ');
      push_int(out, js_round(d.curve[k]));
      out.push_back(',');
      push_int(out, js_round(d.curve[k + 1]));
    }
    out.append("\"/>");
  }
  if (!d.note.empty()) write_grey_text(out, sat_sum(int64_t{d.left} + 4), sat_sum(int64_t{bottom} - 8), d.note);
  // The shorter list decides, so a centre lacking one coordinate is left out. Centre j takes the
  // colour of group j.
  for (size_t j = 0; j < std::min(d.centre_x.size(), d.centre_y.size()); ++j)
    write_centre(out, js_round(d.centre_x[j]), js_round(d.centre_y[j]), palette_colour(d.colours, j));
  if (!d.names.empty()) {
    // Views into d.names, which outlives the call below.
    std::vector<std::string_view> names(d.names.begin(), d.names.end());
    svg_write_legend_column(out, names, d.colours, sat_sum(int64_t{d.plot_w} + 68), 44, 22, 22, d.width, d.height);
  }
  out.append("</svg>");
  return out;
}

}  // namespace

// Tests for the marker alone: a page that passes can still give an empty picture when its script
// does not read.
bool is_canvas_point_page(std::string_view page) { return page.find(kCanvasMarker) != std::string_view::npos; }

// Callers must take an empty string as "no picture", not as an empty drawing.
std::string canvas_page_picture(std::string_view page) {
  const std::optional<CanvasData> d = read_canvas(page);
  return d ? draw_canvas(*d) : std::string();
}

}  // namespace zq::plot
