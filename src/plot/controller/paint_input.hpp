// The records a native painter receives, filled each frame by the native
// window's chart area.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "plot/controller/chart_fn_types.hpp"
#include "viewer/painter.hpp"

namespace zq::plot {

struct ChartPaintInput {
  std::optional<size_t> highlight;
  viewer::Painter* painter = nullptr;
  std::span<const viewer::Rgba> palette;
  std::span<const double> values;
  std::span<const size_t> visible;  // element indices, each below values.size()
  std::span<const std::string> labels;
  PlotRect rect{};
  double max_value = 1.0;
  bool vertical = true;
  // The values at the plot's near and far edges; none: 0 to max(max_value, 1).
  std::optional<viewer::ValueRange> range;
};

struct Plot3dPaintInput {
  std::optional<size_t> highlight;
  viewer::Painter* painter = nullptr;
  std::span<const viewer::Rgba> palette;
  std::span<const double> values;
  std::span<const size_t> visible;
  const Camera3d* camera = nullptr;
  std::span<const std::string> labels;
  PlotRect rect{};
  double max_value = 1.0;
};

}  // namespace zq::plot
