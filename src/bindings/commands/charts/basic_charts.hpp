// The chart commands of the basic bar, horizontal-bar and line charts, and
// the default case of the scatter chart (which `plot` and LiveStream draw
// through): options JSON text in, finished page out, never failing.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_bar_chart_impl(std::string_view options_json);
std::string build_hbar_impl(std::string_view options_json);
std::string build_line_chart_impl(std::string_view options_json);
// The scatter chart with the default renderer: width 900, height 540 and
// regression type "linear" unless given.
std::string scatter_default_impl(std::string_view options_json);

// The pages of `plot` and of a LiveStream snapshot, drawn by the commands above.
std::string plot_impl(std::string_view input_json);
std::string live_stream_render_impl(std::string_view input_json);

}  // namespace zq::charts
