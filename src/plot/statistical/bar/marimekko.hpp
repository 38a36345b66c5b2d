// Marimekko bars: columns as wide as their weight, each a stack of the
// series' shares of the column total.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/bar/bar_options.hpp"

namespace zq::plot {

// Entry i: the sum, in series order, of the finite values >= 0 at position i
// (a series too short adds nothing); 0 when nothing is added.
std::vector<double> marimekko_column_totals(std::span<const SeriesRecord> series, size_t n);

// "" when there are no category labels or no series.
std::string bar_render_marimekko(const BarOptions& options);

}  // namespace zq::plot
