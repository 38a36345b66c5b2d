// The frame every ridgeline renderer shares: canvas, title, value axis and
// ticks, ridge outlines and fills, the rule and label of each ridge, the
// legend and axis titles, and the page around the SVG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/ridgeline/densities.hpp"
#include "plot/statistical/ridgeline/options.hpp"

namespace zq::plot {

// SVG root, title, x axis line, gridlines (when asked) and the x ticks.
void ridgeline_draw_axes(std::string& out, const RidgelineOptions& options, const RidgelineDensities& geometry);
// The x axis' ticks under the plot, each after its gridline (`grid`: the
// line's attributes from " stroke" to "/>", empty for none); `text_attrs`
// follow the text's anchor. In a picture `width` px wide.
void ridgeline_write_x_ticks(std::string& out, const RidgelineDensities& geometry, int32_t width,
                             std::string_view grid, std::string_view text_attrs);
std::vector<ScreenPoint> ridgeline_points(const RidgelineDensities& densities, std::span<const double> curve,
                                          int32_t baseline);
// "<path d=\"...\"" left open for the caller's fill attributes.
void ridgeline_fill_paths(std::string& out, std::span<const ScreenPoint> points, double baseline);
void ridgeline_draw_curves(std::string& out, std::span<const ScreenPoint> points, uint32_t colour,
                           double stroke_width);
// The baseline rule and category label i as fitted (first 14 bytes while they fit).
void ridgeline_draw_labels(std::string& out, const RidgelineDensities& geometry, size_t i, int32_t baseline);
// The rule and label colours of a frame (the dark style has its own).
struct RidgeLabelInk {
  std::string_view rule = "#e2e8f0";
  std::string_view rule_width = "0.6";
  std::string_view text = "#374151";
};
void ridgeline_draw_labels_in(std::string& out, const RidgelineDensities& geometry, size_t i, int32_t baseline,
                              const RidgeLabelInk& ink);
// Legend (two or more categories, when shown) and axis titles.
void ridgeline_draw_titles(std::string& out, const RidgelineOptions& options, const RidgelineDensities& densities,
                           bool show_legend);

uint32_t ridgeline_colour(const RidgelineOptions& options, size_t i);

// One style of the shared ridge loop: each ridge, last category first, is a
// group holding an optional underlay, the fill, the style's marks around the
// outline, the outline and the baseline rule with the label.
using RidgeMarks = std::function<void(std::string& out, const RidgelineDensities& d, size_t i, int32_t baseline)>;
using RidgeDrawing = std::function<void(std::string& out, const RidgelineDensities& d)>;
struct RidgeStyle {
  std::optional<double> overlap;   // replaces the option's overlap in the layout
  size_t per_point = 24;           // reserve: bytes per category and grid point,
  size_t per_ridge = 0;            // per category,
  size_t fixed = 2048;             // and once
  RidgeDrawing frame;              // empty: the shared axes
  RidgeDrawing defs;               // after the frame
  std::string_view underlay = "#ffffff";  // empty: none
  bool filled = true;
  double fill_opacity = 0.22;
  RidgeMarks fill_paint;           // replaces ` fill="#c" fill-opacity="a"`
  std::function<uint32_t(const RidgelineDensities& d, size_t i)> colour;  // empty: the series colour
  double stroke_width = 2.0;
  RidgeMarks under_outline;
  RidgeMarks over_outline;
  RidgeLabelInk ink;
  bool legend = true;
};
// The whole page of one style; empty with nothing to draw.
std::string ridgeline_render(const RidgelineOptions& options, const RidgeStyle& style);

// The basic fill opacity: fill_alpha / 255 kept within 0.05 and 1.
double ridgeline_fill_opacity(const RidgelineOptions& options);
// The SVG x of a data value, as the ridge points map the grid.
double ridgeline_x_of(const RidgelineDensities& d, double value);
// Where a value lies between x_min (0) and x_max (1).
double ridgeline_share(const RidgelineDensities& d, double value);
struct RidgeHeight {
  double y;
  double height;
};
// The outline of one ridge at data value x: linear between grid points,
// the end densities beyond the grid.
RidgeHeight ridgeline_curve_y_at(const RidgelineDensities& d, std::span<const double> curve, double x,
                                 int32_t baseline);

}  // namespace zq::plot
