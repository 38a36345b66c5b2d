// Gapped style: each series broken wherever a value is not finite or jumps
// past the gap threshold; a run of one value draws no line.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

// The runs [start, end) of at least two finite values in which no jump
// between neighbours exceeds `threshold` (a non-finite threshold: no limit).
std::vector<std::pair<size_t, size_t>> gapped_segments(std::span<const double> values, double threshold);

// The page, or "" when there is nothing to draw.
std::string line_render_gapped(const LineOptions& o);

}  // namespace zq::plot
