// The chart commands of the basic bar, horizontal-bar and line charts, and
// the pages of `plot` and LiveStream (drawn by these and the default scatter
// chart): options JSON text in, finished page out, never failing.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "bindings/commands/charts/scatter_commands.hpp"

namespace zq::charts {

std::string build_bar_chart_impl(std::string_view options_json);
std::string build_hbar_impl(std::string_view options_json);
std::string build_line_chart_impl(std::string_view options_json);

// The same commands over an options record already read (or filled
// straight from Python values); the text entries above read theirs first.
std::string bar_chart_page(const All& options);
std::string hbar_page(const All& options);
std::string line_chart_page(const All& options);
// The line chart with `label_count` labels, label i given by label_of(i), in
// place of the `labels` option (an empty function reads the option).
std::string line_chart_page_made_labels(const All& options, size_t label_count, std::function<std::string(size_t)> label_of);

// The pages of `plot` and of a LiveStream snapshot, drawn by the commands above.
std::string plot_impl(std::string_view input_json);
std::string live_stream_render_impl(std::string_view input_json);

}  // namespace zq::charts
