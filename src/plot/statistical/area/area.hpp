// The area chart: one filled area per series over shared x labels, plain
// (overlapping, each down to the baseline) or stacked into bands.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/line/series_chart.hpp"

namespace zq::plot {

struct AreaOptions : SeriesChartOptions {
  bool stacked = false;
};

// The page, or "" with fewer than two x labels or no series.
std::string area_render(const AreaOptions& o);

}  // namespace zq::plot
