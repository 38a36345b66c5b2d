// The SVG frame every chart shares: root element, title, axis titles, axes,
// ticks and gridlines, legends. Writers append to a text and return nothing.
//
// A renderer writes its page like this:
//
//   ChartCanvas c;
//   c.width = 900; c.height = 480; c.plot_left = 60; ...   // its own layout
//   canvas_begin(c, title);                 // next page id + page head
//   svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
//   svg_write_title(c.out, title, c.width / 2, 24, c.width);
//   svg_write_y_ticks(c, 5, lo, hi, grid);
//   svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
//   { MarkWriter w(c.out); ... one element per point (svg_text.hpp) ... }
//   svg_write_legend(c, names, colours, position);
//   return canvas_finish(c, html::hover_items_to_json(items));  // "</svg>" + tail
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>

#include "html/page_text.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

class ValueAxis;

// One page being written by a renderer: head, SVG, tail all go into `out`;
// when a bulk of marks is set aside (canvas_write_row_ranges), what came
// before it moves to `before`, the bulk after it, and `out` goes on with
// what follows.
struct ChartCanvas {
  std::string out;
  html::PageText before;
  uint64_t page_id = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t plot_left = 0;
  int32_t plot_top = 0;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  // How many marks with cards the renderer wrote, where it counts them as
  // it goes: the finished page is then not searched for them.
  std::optional<size_t> carded_marks;
};

// Takes the next page id and writes the page head (the usual first step).
// `reserve` is the family's estimate of its SVG's bytes; the page around it
// is added to it (none reserved for 0).
void canvas_begin(ChartCanvas& canvas, std::string_view title, size_t reserve = 0);
// Appends "</svg>" and the page tail with the same id; hands the page over.
std::string canvas_finish(ChartCanvas& canvas, std::string_view hover_json);
// The same, the page kept in its pieces.
html::PageText canvas_finish_text(ChartCanvas& canvas, std::string_view hover_json);

// The root tag left open (no '>'), for renderers that add attributes or
// their own background.
void svg_open_root(std::string& out, int32_t width, int32_t height);
void svg_open(std::string& out, int32_t width, int32_t height);
// A bold centred title at (width / 2, y) without a class, as the families
// that draw their own frame write it, shortened with "…" where it is too
// wide for the picture (append_fitted_title); nothing for an empty title.
// Without a fill, the title's form that reads on the page being written.
void svg_write_plain_title(std::string& out, int32_t width, std::string_view title, int32_t y = 26,
                           std::optional<uint32_t> fill = std::nullopt);
void svg_open_with_plot_area(std::string& out, int32_t width, int32_t height, int32_t left, int32_t top,
                             int32_t plot_width, int32_t plot_height);
// A title centred at x in a picture `picture_width` wide: one too wide for
// it is shortened with "…" and keeps its whole text in a <title> child.
// Without a fill, the title's form that reads on the page being written.
void svg_write_title(std::string& out, std::string_view title, int32_t x, int32_t y, int32_t picture_width,
                     std::optional<uint32_t> fill = std::nullopt);
// The content of a bold title element centred at x: the escaped title, or
// where it is too wide for the picture, its shortened form and a <title>.
void append_fitted_title(std::string& out, std::string_view title, int32_t x, int32_t picture_width,
                         double font_size);
void svg_write_x_label(std::string& out, std::string_view text, int32_t x, int32_t y);
void svg_write_y_label(std::string& out, std::string_view text, int32_t x, int32_t top, int32_t height);
void svg_write_axes(std::string& out, int32_t left, int32_t top, int32_t width, int32_t height);
void svg_write_hgrid_line(std::string& out, int32_t x1, int32_t x2, int32_t y);
void svg_write_vgrid_line(std::string& out, int32_t x, int32_t y1, int32_t y2);

// Tick label texts.
void push_x_tick_label(std::string& out, double value);
void push_y_tick_label(std::string& out, double value);
// A count tick: the value rounded to a whole number (svg_write_y_count_ticks).
void push_count_tick_label(std::string& out, double value);
void svg_write_x_tick(std::string& out, int32_t x, int32_t y, double value);
void svg_write_y_tick(std::string& out, int32_t x, int32_t y, double value);

// The same elements with the text of `axis` (value_axis.hpp) for the value;
// a kept axis writes exactly what the plain forms write.
void svg_write_x_tick(std::string& out, int32_t x, int32_t y, const ValueAxis& axis, double value,
                      std::string_view anchor = "middle");
void svg_write_y_tick(std::string& out, int32_t x, int32_t y, const ValueAxis& axis, double value);

// The same elements with a text the caller already has (a page's own tick
// list, read back), XML-escaped here.
void svg_write_x_tick_text(std::string& out, int32_t x, int32_t y, std::string_view text,
                           std::string_view anchor = "middle");
void svg_write_y_tick_text(std::string& out, int32_t x, int32_t y, std::string_view text);

// The ticks of `axis` along the plot area, placed and written as
// svg_write_x_ticks / svg_write_y_ticks place and write theirs (a kept axis
// gives their bytes); a general axis' x texts near the picture's edges are
// anchored so that they stay inside it.
void svg_write_x_ticks(ChartCanvas& canvas, const ValueAxis& axis, bool grid);
void svg_write_y_ticks(ChartCanvas& canvas, const ValueAxis& axis, bool grid);

// The zero line of a general axis that holds values on both sides of 0,
// across the plot area (upright when the value axis runs horizontally);
// nothing for a kept axis or when 0 is not strictly inside the axis.
void svg_write_zero_line(ChartCanvas& canvas, const ValueAxis& axis, bool horizontal_axis);

// count + 1 evenly spaced ticks (none for a negative count); count 0 gives
// one tick labelled with the minimum.
void svg_write_x_ticks(ChartCanvas& canvas, int32_t count, double min, double max, bool grid);
void svg_write_y_ticks(ChartCanvas& canvas, int32_t count, double min, double max, bool grid);
// The same ticks with every label written with `decimals` decimals.
void svg_write_y_ticks_decimals(ChartCanvas& canvas, int32_t count, double min, double max, bool grid, int decimals);
void svg_write_y_ticks_light_grid(ChartCanvas& canvas, int32_t count, double min, double max, bool grid);
void svg_write_y_count_ticks(ChartCanvas& canvas, int32_t count, double max, bool grid);
// The ticks of a count axis placed as svg_write_y_count_ticks places its
// own (a kept axis with push_count_tick_label gives its bytes).
void svg_write_y_count_ticks(ChartCanvas& canvas, const ValueAxis& axis, bool grid);

// The number svg_write_legend gives entry s (saturated to 32 bits): the
// data-series that the marks of series s carry so that the entry toggles them.
inline int32_t legend_series_index(size_t s) { return static_cast<int32_t>(std::min<size_t>(s, INT32_MAX)); }

// A legend entry: swatch and name, a name longer than `name_limit` bytes
// cut at a grapheme boundary with "…" and kept whole in a <title>.
void svg_write_legend_item(std::string& out, int32_t series, std::string_view name, uint32_t colour, int32_t x,
                           int32_t y, size_t name_limit);
// An entry whose name is drawn as `shown` (legend_names_apart), the whole
// name in a <title> where the two differ. Nothing for an empty name.
void svg_write_legend_entry(std::string& out, int32_t series, std::string_view name, std::string_view shown,
                            uint32_t colour, int32_t x, int32_t y);
// The same entry whose name stays within `room` px (font 10): the bytes
// above while the name has at most `name_limit` bytes and fits; else cut
// to them with an ellipsis, or shortened to the room, its whole text in a
// <title>. Nothing for an empty name.
void svg_write_legend_item(std::string& out, int32_t series, std::string_view name, uint32_t colour, int32_t x,
                           int32_t y, size_t name_limit, double room);
void svg_write_legend(ChartCanvas& canvas, std::span<const std::string_view> names,
                      std::span<const uint32_t> colours, std::string_view position);
void svg_write_legend(ChartCanvas& canvas, std::span<const std::string> names, std::span<const uint32_t> colours,
                      std::string_view position);

}  // namespace zq::plot
