// `plot`: the quick chart of one or two number lists, drawn by the basic
// line chart command or the scatter chart command; and the LiveStream
// snapshot, which draws the same way from a stream's kept points.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/command_inputs.hpp"
#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// A chart command: options JSON text in, finished page out.
using ChartCommand = std::string (*)(std::string_view options_json);

enum class PlotChart { Line, Scatter };

struct PlotRequest {
  PlotChart chart = PlotChart::Line;
  std::string options_json;  // the chart options object for that command
};

// "0", "1", ..., n-1.
std::vector<std::string> index_labels(size_t n);
// Shortest round-trip decimals without exponent ("1", "2.5", "0.0000001", "-0").
std::vector<std::string> number_labels(const std::vector<double>& values);

// The chart and its options for a plot input; an unreadable input counts
// as one in which no member is given.
PlotRequest plot_request(const PlotInput& input);
PlotRequest plot_request_from_json(std::string_view input_json);

// The same request as the record that reading its options text gives, built
// without the text (the number lists are moved in). A line chart's labels
// are not written out: its options hold no `labels`, and `label_x` holds
// the x values whose shortest plain decimals they are (the positions "0",
// "1", ... when there are no y values). plot_record_page draws the page.
struct PlotRecord {
  PlotChart chart = PlotChart::Line;
  All options;
  std::optional<std::vector<double>> label_x;
};
PlotRecord plot_record(PlotInput input);
std::string plot_record_page(const PlotRecord& record);
// What `plot` says when that page is empty: the points it needs.
std::string plot_nothing_to_draw(const PlotRecord& record);

// The page of `plot`, drawn by the given line and scatter commands.
std::string plot_impl_with(std::string_view input_json, ChartCommand line, ChartCommand scatter);

// The stream after one snapshot: the combined, cut point lists and the
// chart options for its command.
struct LiveSnapshot {
  std::vector<double> x, y;
  PlotRequest request;
};
LiveSnapshot live_snapshot(LiveInput input);

// {"html":page,"x":[..],"y":[..]}, or the empty text for an unreadable input.
std::string live_stream_render_with(std::string_view input_json, ChartCommand line, ChartCommand scatter);

}  // namespace zq::charts
