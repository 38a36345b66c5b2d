// The default scatter chart: an SVG page up to 3000 points, a canvas page
// with packed point data above that, both with optional regression curves.
#pragma once
#include "html/escape.hpp"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/hover.hpp"

namespace zq::plot {

// Every input is borrowed for the call; field names follow the option keys.
struct ScatterInput {
  std::string_view title;
  std::span<const double> x_values;
  std::span<const double> y_values;
  std::span<const std::string> labels;
  int32_t width = 900;
  int32_t height = 540;
  std::span<const html::HoverItem> hover_items;
  std::span<const double> sizes;
  std::span<const std::string> color_groups;
  std::span<const uint32_t> palette;  // empty: the default palette
  std::string_view x_label;
  std::string_view y_label;
  uint32_t color_hex = 0;  // 0: no single colour
  bool gridlines = false;
  bool show_text = false;
  bool show_regression = false;
  std::string_view regression_type = "linear";
  int32_t margin = 0;  // px the plot is drawn inside its area on every side (the SVG page's)
};

// What the canvas page draws: the scatter input without labels, sizes,
// hover cards and point texts.
struct CanvasScatterInput {
  std::string_view title;
  std::span<const double> x_values;
  std::span<const double> y_values;
  std::span<const std::string> color_groups;
  std::span<const uint32_t> palette;
  std::string_view x_label;
  std::string_view y_label;
  uint32_t color_hex = 0;
  int32_t width = 900;
  int32_t height = 540;
  bool gridlines = false;
  bool show_regression = false;
  std::string_view regression_type = "linear";
};

inline constexpr size_t kScatterSvgLimit = 3000;

// The page; "" without points. More than 3000 points go to the canvas page.
std::string scatter_render_default(const ScatterInput& in);
std::string scatter_render_canvas(const CanvasScatterInput& in);

// A fitted curve: 81 points in page pixels, the plot's corner at (56, 36).
using CurvePoints = std::vector<std::pair<int32_t, int32_t>>;

// Least-squares fit of "linear", "polynomial2", "exp" or "log" (exact
// names) sampled across [x_min, x_max]; nothing for another name, fewer than
// two usable points or a singular system.
std::optional<CurvePoints> scatter_fit_regression(std::span<const double> xs, std::span<const double> ys,
                                                  std::string_view regression_type, double x_min, double x_max,
                                                  double y_min, double y_range, int32_t plot_width,
                                                  int32_t plot_height);

// "#rrggbb" of palette entries start..end-1 (modulo its length; the default
// palette when empty).
std::vector<std::string> palette_collect_hex_colors(std::span<const uint32_t> palette, size_t start, size_t end);

// Text between single quotes in an inline script: \n \' \\ and < as \u003c,
// and CR, U+2028, U+2029 escaped so no text can end the literal or the script.
using html::js_escape_single_quoted;

}  // namespace zq::plot
