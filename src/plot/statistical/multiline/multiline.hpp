// The multi-line chart: named series as lines over one row of category
// labels, with thinned point markers and a legend at the right.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/line/series_chart.hpp"

namespace zq::plot {

struct MultilineOptions : SeriesChartOptions {
  bool show_points = true;
};

// The page, or "" with fewer than two labels or no series.
std::string line_render_multiline(const MultilineOptions& o);

}  // namespace zq::plot
