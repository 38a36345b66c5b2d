// The chart commands of the basic bar, horizontal-bar and line charts, and
// the pages of `plot` and LiveStream (drawn by these and the default scatter
// chart): options JSON text in, finished page out, never failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/scatter_commands.hpp"

namespace zq::charts {

std::string build_bar_chart_impl(std::string_view options_json);
std::string build_hbar_impl(std::string_view options_json);
std::string build_line_chart_impl(std::string_view options_json);

// The pages of `plot` and of a LiveStream snapshot, drawn by the commands above.
std::string plot_impl(std::string_view input_json);
std::string live_stream_render_impl(std::string_view input_json);

}  // namespace zq::charts
