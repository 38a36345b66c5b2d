// The thirteen violin renderers: each takes the options, groups and orders
// the samples itself and returns the whole page (empty without a group).
#pragma once
#include <string>

#include "plot/statistical/violin/options.hpp"

namespace zq::plot {

std::string violin_render_kde(const ViolinOptions& options);
std::string violin_render_box(const ViolinOptions& options);
std::string violin_render_quartile(const ViolinOptions& options);
std::string violin_render_mean(const ViolinOptions& options);
std::string violin_render_points(const ViolinOptions& options);
std::string violin_render_strip(const ViolinOptions& options);
std::string violin_render_horizontal(const ViolinOptions& options);
std::string violin_render_split(const ViolinOptions& options);
std::string violin_render_half(const ViolinOptions& options);
std::string violin_render_rainbow(const ViolinOptions& options);
std::string violin_render_aurora(const ViolinOptions& options);
std::string violin_render_deluxe(const ViolinOptions& options);
std::string violin_render_crystal(const ViolinOptions& options);

// The colour of position `index` among `count` violins: hues spread over 320
// degrees at saturation 0.72 and value 0.92.
uint32_t violin_rainbow_color(uint64_t index, uint64_t count);

}  // namespace zq::plot
