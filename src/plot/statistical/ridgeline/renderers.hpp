// The ridgeline renderers: each takes the options and returns the whole
// page (empty with nothing to draw).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/ridgeline/options.hpp"

namespace zq::plot {

std::string render_ridgeline_basic(const RidgelineOptions& options);
std::string render_ridgeline_lines(const RidgelineOptions& options);
std::string render_ridgeline_spaced(const RidgelineOptions& options);
std::string render_ridgeline_gradient(const RidgelineOptions& options);
std::string render_ridgeline_mean(const RidgelineOptions& options);
std::string render_ridgeline_rug(const RidgelineOptions& options);
std::string render_ridgeline_quartiles(const RidgelineOptions& options);
std::string render_ridgeline_heatmap(const RidgelineOptions& options);
// Row i of n on the heat scale, or the palette entry when one is given.
uint32_t ridgeline_heat_colour(const RidgelineOptions& options, size_t i, size_t n);
std::string render_ridgeline_deluxe(const RidgelineOptions& options);
// The deluxe colour pair (0 to 5) of row i of n: first row 0, last row 5.
size_t deluxe_ridge_pair(size_t i, size_t n);

// The family's styles: the one table the parser and the dispatcher read.
using RidgelineStyles = StyleTable<RidgelineStyle, std::string (*)(const RidgelineOptions&)>;
extern const RidgelineStyles kRidgelineStyles;

// The whole word, byte for byte; anything else is the basic style.
RidgelineStyle parse_ridgeline_variant(std::string_view word);
std::string dispatch_ridgeline_style(const RidgelineOptions& options);

}  // namespace zq::plot
