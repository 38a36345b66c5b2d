// The rounded bar corners of Chart.corner_radius_bars() and the global
// corner radius, drawn into a chart page by the writer: every rect that is
// a data mark gets rx and ry, a number, or for a text ending in "%" that
// share of the rect's smaller side.
#pragma once
#include <string>
#include <string_view>

namespace zq::plot {

// `radius` as the page script receives it: a number's text, or any other
// text (a share such as "50%").
std::string draw_corner_radius(std::string_view page, std::string_view radius);

}  // namespace zq::plot
