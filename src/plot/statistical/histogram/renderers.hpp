// The eight histogram renderers and the dispatcher that picks one. Each
// renderer returns the whole page, or the empty text (taking no page id)
// when it has nothing to draw.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/histogram/options.hpp"

namespace zq::plot {

std::string histogram_render_basic(const HistogramOptions& o);
std::string histogram_render_horizontal(const HistogramOptions& o);
std::string histogram_render_normalized(const HistogramOptions& o);
std::string histogram_render_cumulative(const HistogramOptions& o);
std::string histogram_render_stacked(const HistogramOptions& o);
std::string histogram_render_overlay(const HistogramOptions& o);
std::string histogram_render_step(const HistogramOptions& o);
std::string histogram_render_deluxe(const HistogramOptions& o);

// One Gaussian kernel estimate per grid point, each summing the values in
// their order (the grid points may run in parallel; the bytes do not change).
std::vector<double> histogram_kde_curve(std::span<const double> grid, std::span<const double> values,
                                        double inverse_bandwidth, double factor);

// The renderer the dispatcher runs for a record, first rule first: the
// deluxe theme; the horizontal style, or a horizontal basic style without
// overlay values; the basic style with overlay values (overlay); the style.
HistogramStyle histogram_choose_renderer(const HistogramOptions& o);
std::string histogram_render_variant(const HistogramOptions& o);

}  // namespace zq::plot
