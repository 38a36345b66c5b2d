// Fast SVG renderers of the built-in line, scatter and bar kinds: each
// appends only its marks to an SVG its caller opens and closes, inside the
// plot area whose top-left corner is (margin, margin).
#pragma once
#include "plot/controller/chart_fn_types.hpp"

namespace zq::plot {

// The value axis the marks are placed on: `lo` at the plot's near edge
// (bottom or left), lo + span at its far edge, marks held inside the plot.
// The signatures without one draw from 0 to max(max_value, 1), unclamped.
// A value that is not finite gets no mark.
struct FastAxis {
  double lo = 0.0;
  double span = 1.0;  // infinite when hi - lo overflows
  bool inside = true;
  double hi = 1.0;    // the far end, for spans that overflow
};

// Segments between consecutive points and a circle per point; nothing below
// two values.
void line_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                          int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);
// A circle per drawn point, thinned to about one per pixel of plot width.
void scatter_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                             int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);
// A rectangle per value, 0.6 of its slot thick, from the zero line to the
// value with a positive size, a pixel at least for a value that is not 0.
void bar_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                         int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);

void line_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                        int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical);
void scatter_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                           int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical);
void bar_render_svg_on(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                       int32_t margin, int32_t plot_width, int32_t plot_height, FastAxis axis, bool vertical);

}  // namespace zq::plot
