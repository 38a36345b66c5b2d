// The nine radar renderers and the dispatcher that picks one. Each renderer
// returns the whole page, or the empty text (taking no page id) when there
// are fewer than three axes, no series, or more vertices than it draws.
#pragma once
#include <string>

#include "plot/statistical/radar/options.hpp"

namespace zq::plot {

std::string render_radar_basic(const RadarOptions& o);
std::string render_radar_lines(const RadarOptions& o);
std::string render_radar_dashed(const RadarOptions& o);
std::string render_radar_filled(const RadarOptions& o);
std::string render_radar_markers(const RadarOptions& o);
std::string render_radar_stacked(const RadarOptions& o);
std::string render_radar_polar_bar(const RadarOptions& o);
std::string render_radar_gradient(const RadarOptions& o);
std::string render_radar_deluxe(const RadarOptions& o);

std::string dispatch_radar_style(const RadarOptions& o);

}  // namespace zq::plot
