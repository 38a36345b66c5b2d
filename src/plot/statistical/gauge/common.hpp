// The frame every gauge draws on: one geometry and the writers of the
// opening, value text, caption, scale end labels and circle arcs. Angles are
// radians counter-clockwise from three o'clock; the point at angle a is
// (cx + r cos a, cy - r sin a).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/gauge/options.hpp"
#include "plot/statistical/gauge/style.hpp"

namespace zq::plot {

struct GaugeBand {
  double threshold;  // fraction of the scale where the band starts
  uint32_t color;
};

inline constexpr std::array<GaugeBand, 3> kGaugeBands{{{0.0, 0x10b981}, {0.6, 0xf59e0b}, {0.8, 0xef4444}}};

struct GaugeLayout {
  double span = 1e-9;  // max - min, its magnitude at least 1e-9 (sign kept)
  double value_frac = 0.0;
  double comparison_frac = 0.0;
  double cx = 0.0, cy = 0.0, radius = 0.0, thickness = 0.0;
};

GaugeLayout gauge_layout(const GaugeOptions& o, double cy_factor, double radius_factor);
// The colour of the last band whose threshold is at most f.
uint32_t gauge_band_colour(double f);

// A gauge's font: its stack, then its weight and size where it sets them.
void gauge_push_font(std::string& svg, const FontRole& font);
// `<text x="{x}" y="{y}" text-anchor="middle"` in `font` (gauge_push_font).
void gauge_open_text(std::string& svg, double x, double y, const FontRole& font);
void gauge_open_svg(std::string& svg, const GaugeOptions& o);
// The largest font size up to `font_size` (and not below 8) at which the
// text's estimated width stays within `room` px, counting bold digits a
// quarter wider than the shared estimate (as the common sans faces draw them).
int32_t gauge_fitted_font(std::string_view text, int32_t font_size, double room);
// The value in one decimal at the fitted size of at most `font_size`; the size used.
int32_t gauge_write_value_text(std::string& svg, const GaugeOptions& o, double x, double y, int32_t font_size,
                               double room);
// The room of a value text centred between the scale end labels of
// gauge_write_tick_labels, which share its line: 4 px clear of each.
double gauge_room_between_tick_labels(const GaugeOptions& o, const GaugeLayout& l);
// The caption; one wider than `room` px is shortened with an ellipsis, its
// whole text in a <title>.
void gauge_write_label(std::string& svg, const GaugeOptions& o, double x, double y, double room);
// The room of a caption on the line `dy` px below the centre, inside a ring
// of radius r drawn `stroke` px wide, 4 px clear of it.
double gauge_room_inside_ring(double r, double stroke, double dy);

// Numbers of the scale (its ends, the labels of a ruled dial): whole numbers
// as the style writes them (0, 100) while every one of them is whole and
// below 1e4 in size, else all in three significant digits with k/M/B or an
// exponent (2.5, 9.9B, 4.1e-6), so that no text reads another value.
struct GaugeScaleForm {
  bool whole = true;
  void write(std::string& out, double v) const;
};
GaugeScaleForm gauge_scale_form(std::span<const double> values);
// The reading in the style's decimals (1 for the value text, 0 for a large
// number) while they show it truly (0, or at least 10^-decimals and below
// 1e6 in size; a large number whole or from 10 up), else in three
// significant digits.
void gauge_push_reading(std::string& out, double v, int decimals);
void gauge_write_tick_labels(std::string& svg, const GaugeOptions& o, const GaugeLayout& l);
void gauge_write_arc(std::string& svg, double cx, double cy, double r, double start, double end, uint32_t colour,
                     double stroke_width, double opacity);
// `<path d="M p0 A r r 0 large sweep p1` (left open for the style's
// attributes): the arc from `start` to `end` on the circle (cx, cy, r).
void gauge_open_arc_path(std::string& svg, double cx, double cy, double r, double start, double end);
// "x y" of the point at angle a on the circle (cx, cy, r), two decimals.
void gauge_put_point(std::string& svg, double cx, double cy, double r, double a);

// A circle at (cx, cy) of radius `r_text` when given, else r (two decimals),
// filled with `fill` when given, else the colour; `extra` ends the element.
void gauge_circle(std::string& svg, double cx, double cy, const char* r_text, double r, const char* fill,
                  uint32_t colour, const char* extra = "");
// A round-capped line from the centre along angle a.
void gauge_needle(std::string& svg, const GaugeLayout& l, double length, double a, const char* stroke,
                  const char* width);

// The frame: layout, one 4096-byte reserve, the opening, the style's dial,
// the page.
std::string gauge_finish_page(std::string svg, const GaugeOptions& o);
template <class Dial>
std::string render_gauge_frame(const GaugeOptions& o, double cy_factor, double radius_factor, Dial&& dial) {
  const GaugeLayout l = gauge_layout(o, cy_factor, radius_factor);
  std::string svg;
  svg.reserve(4096);
  gauge_open_svg(svg, o);
  dial(svg, l);
  return gauge_finish_page(std::move(svg), o);
}

inline constexpr double kPi = 3.141592653589793;

}  // namespace zq::plot
