// Fast SVG renderers of the built-in line, scatter and bar kinds: each
// appends only its marks to an SVG its caller opens and closes, inside the
// plot area whose top-left corner is (margin, margin).
#pragma once
#include "plot/controller/chart_fn_types.hpp"

namespace zq::plot {

// Segments between consecutive points and a circle per point; nothing below
// two values.
void line_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                          int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);
// A circle per drawn point, thinned to about one per pixel of plot width.
void scatter_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                             int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);
// A rectangle per value, 0.6 of its slot thick; a negative value spans from
// the base line to the value with a positive size.
void bar_render_svg_fast(std::string& out, std::span<const double> values, std::span<const std::string> palette,
                         int32_t margin, int32_t plot_width, int32_t plot_height, double max_value, bool vertical);

}  // namespace zq::plot
