/*
 * Turns the arguments of a quick plot into the options of a line or scatter chart, by two routes.
 * One writes the options as JSON text for a command that the caller passes in; the other moves the
 * number lists into an options record and draws from that directly. Both pick the chart by the
 * same test and fill in the same defaults, so a change to one belongs in the other too. The live
 * stream part joins earlier points with new ones, cuts them to a limit, takes the text route and
 * returns the page with the points it kept.
 */
#include "bindings/commands/charts/plot_command.hpp"

#include <algorithm>

#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "plot/default/descriptor.hpp"

namespace zq::charts {

std::vector<std::string> index_labels(size_t n) {
  std::vector<std::string> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(std::to_string(i));
  return out;
}

std::vector<std::string> number_labels(const std::vector<double>& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (double v : values) out.push_back(text::plain_decimal(v));
  return out;
}

namespace {

void write_numbers(json::Writer& w, const std::vector<double>& v) { w.number_array(v); }

void write_texts(json::Writer& w, const std::vector<std::string>& v) {
  w.begin_array();
  for (const auto& s : v) w.string(s);
  w.end_array();
}

constexpr uint32_t kDefaultColour = 6514417;  // 0x6366F1

}  // namespace

PlotRequest plot_request(const PlotInput& in) {
  static const std::vector<double> kEmpty;
  const std::vector<double>& x = in.x ? *in.x : kEmpty;
  PlotRequest req;
  // Scatter needs `y` as well as the kind: with `x` alone, "scatter" still gives a line chart. The
  // scatter branch below relies on this when it dereferences `in.y`.
  req.chart = in.y && in.kind && *in.kind == "scatter" ? PlotChart::Scatter : PlotChart::Line;
  const bool scatter = req.chart == PlotChart::Scatter;
  // Room for the numbers (at most about 24 bytes each) and the rest.
  req.options_json.reserve((x.size() + (in.y ? in.y->size() : 0)) * 24 + 1024);
  json::Writer w(req.options_json);
  // Keys in ascending byte order.
  w.begin_object();
  w.key("background");
  if (in.background) w.string(*in.background);
  else w.null();
  w.key("color_hex");
  w.uinteger(in.color_hex.value_or(kDefaultColour));
  w.key("gridlines");
  w.boolean(in.gridlines.value_or(false));
  w.key("height");
  w.integer(in.height.value_or(plot::kPlotFunction.size.height));
  // With `y`, the x values become the labels and y the values; without it, x holds the values and
  // the labels are positions. So x = [5, 7] alone gives labels "0", "1" and values 5, 7.
  if (!scatter) {
    w.key("labels");
    write_texts(w, in.y ? number_labels(x) : index_labels(x.size()));
  }
  w.key("palette");
  if (in.palette) {
    w.begin_array();
    for (uint32_t c : *in.palette) w.uinteger(c);
    w.end_array();
  } else {
    w.null();
  }
  if (!scatter) {
    w.key("show_points");
    w.boolean(in.show_points.value_or(true));
  }
  w.key("title");
  w.string(in.title ? std::string_view(*in.title) : std::string_view());
  if (!scatter) {
    w.key("values");
    write_numbers(w, in.y ? *in.y : x);
  }
  w.key("width");
  w.integer(in.width.value_or(plot::kPlotFunction.size.width));
  if (scatter) {
    w.key("x");
    write_numbers(w, x);
  }
  w.key("x_label");
  w.string(in.x_label ? std::string_view(*in.x_label) : std::string_view());
  if (scatter) {
    w.key("y");
    write_numbers(w, *in.y);
  }
  w.key("y_label");
  w.string(in.y_label ? std::string_view(*in.y_label) : std::string_view());
  w.end_object();
  return req;
}

// Takes the input by value so that its lists and texts can be moved out. Defaults and the choice
// of chart have to match plot_request, or the two routes would draw different pages.
PlotRecord plot_record(PlotInput in) {
  PlotRecord rec;
  rec.chart = in.y && in.kind && *in.kind == "scatter" ? PlotChart::Scatter : PlotChart::Line;
  All& o = rec.options;
  auto& s = o.style;
  if (in.background) s.background = std::move(*in.background);
  s.color_hex = in.color_hex.value_or(kDefaultColour);
  s.gridlines = in.gridlines.value_or(false);
  s.height = in.height.value_or(plot::kPlotFunction.size.height);
  s.palette = std::move(in.palette);
  s.width = in.width.value_or(plot::kPlotFunction.size.width);
  s.x_label = in.x_label ? std::move(*in.x_label) : std::string();
  s.y_label = in.y_label ? std::move(*in.y_label) : std::string();
  o.title = in.title ? std::move(*in.title) : std::string();
  std::vector<double> x = in.x ? std::move(*in.x) : std::vector<double>();
  // Returns before `show_points` is set, just as the scatter options text has no such key.
  if (rec.chart == PlotChart::Scatter) {
    o.data.x_values = std::move(x);
    o.data.y_values = std::move(in.y);
    return rec;
  }
  if (in.y) {
    o.data.values = std::move(*in.y);
    // Set only when `y` was given; plot_record_page and plot_nothing_to_draw tell the two line
    // cases apart by it.
    rec.label_x = std::move(x);
  } else {
    o.data.values = std::move(x);
  }
  s.show_points = in.show_points.value_or(true);
  return rec;
}

// Labels are made one at a time from their index instead of being stored as a list. The first
// callback refers to the x values inside `rec`, so the record has to stay alive and unchanged
// while the page is drawn.
std::string plot_record_page(const PlotRecord& rec) {
  if (rec.chart == PlotChart::Scatter) return scatter_default_page(rec.options);
  if (rec.label_x) {
    const std::vector<double>& x = *rec.label_x;
    return line_chart_page_made_labels(rec.options, x.size(), [&x](size_t i) { return text::plain_decimal(x[i]); });
  }
  // Dereferences `values` unchecked: plot_record fills it for a line chart in both cases, with an
  // empty list if need be.
  return line_chart_page_made_labels(rec.options, rec.options.data.values->size(), [](size_t i) { return std::to_string(i); });
}

std::string plot_nothing_to_draw(const PlotRecord& rec) {
  const All& o = rec.options;
  if (rec.chart == PlotChart::Scatter) return "give the points in `x` and `y`";
  const size_t values = o.data.values ? o.data.values->size() : 0;
  // A point needs both a label and a value, so the shorter list counts: three x values and one y
  // value make 1 point, and the message then asks for two. The scatter hint is added only when `y`
  // was given, since scatter cannot be chosen without it.
  const size_t points = rec.label_x ? std::min(rec.label_x->size(), values) : values;
  if (points == 0) return rec.label_x ? "give the points in `x` and `y`" : "give the values in `x`";
  std::string m = too_few_message("a line", "two points", points, rec.label_x ? "`x` and `y`" : "`x`");
  if (rec.label_x) m += " (kind=\"scatter\" draws single points)";
  return m;
}

PlotRequest plot_request_from_json(std::string_view input_json) {
  InputRead<PlotInput> read = read_plot_input(input_json);
  return plot_request(read.ok() ? read.value : PlotInput{});
}

std::string plot_impl_with(std::string_view input_json, ChartCommand line, ChartCommand scatter) {
  const PlotRequest req = plot_request_from_json(input_json);
  return (req.chart == PlotChart::Scatter ? scatter : line)(req.options_json);
}

namespace {

// Keeps the last `m` values.
void cut_front(std::vector<double>& v, uint64_t m) {
  // The size test keeps `end - m` from falling before the start. With 5 values and m = 3 the first
  // 2 go; m = 0 empties the list.
  if (v.size() > m) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(m));
}

}  // namespace

// Earlier points go in front of the new ones, so the cut drops the oldest. Each list is cut on its
// own; lists of equal length lose the same number and stay paired.
LiveSnapshot live_snapshot(LiveInput in) {
  LiveSnapshot s;
  s.x = in.prev_x ? std::move(*in.prev_x) : std::vector<double>{};
  s.y = in.prev_y ? std::move(*in.prev_y) : std::vector<double>{};
  if (in.x) s.x.insert(s.x.end(), in.x->begin(), in.x->end());
  if (in.y) s.y.insert(s.y.end(), in.y->begin(), in.y->end());
  if (in.max_points) {
    cut_front(s.x, *in.max_points);
    cut_front(s.y, *in.max_points);
  }
  // The kind alone decides here, unlike in plot_request: `s.y` exists even when no y values came
  // in.
  const bool scatter = in.kind == "scatter";
  s.request.chart = scatter ? PlotChart::Scatter : PlotChart::Line;
  json::Writer w(s.request.options_json);
  // Keys in ascending byte order.
  w.begin_object();
  w.key("color_hex");
  w.uinteger(in.color_hex.value_or(kDefaultColour));
  w.key("height");
  w.integer(in.height.value_or(420));
  if (!scatter) {
    w.key("labels");
    // x gives the labels in every line snapshot, with no fallback to positions.
    write_texts(w, number_labels(s.x));
  }
  w.key("show_points");
  w.boolean(true);
  w.key("title");
  w.string(in.title ? std::string_view(*in.title) : std::string_view());
  if (!scatter) {
    w.key("values");
    write_numbers(w, s.y);
  }
  w.key("width");
  w.integer(in.width.value_or(900));
  if (scatter) {
    w.key("x");
    write_numbers(w, s.x);
    w.key("y");
    write_numbers(w, s.y);
  }
  w.end_object();
  return s;
}

std::string live_stream_render_with(std::string_view input_json, ChartCommand line, ChartCommand scatter) {
  InputRead<LiveInput> read = read_live_input(input_json);
  // An unreadable input ends here, whereas plot_request_from_json goes on with an empty one.
  if (!read.ok()) return {};
  const LiveSnapshot s = live_snapshot(std::move(read.value));
  const std::string page = (s.request.chart == PlotChart::Scatter ? scatter : line)(s.request.options_json);
  std::string out;
  // An estimate to limit regrowth: an eighth more for escapes in the page, 24 bytes a number, 32
  // for keys and brackets. A page of 8000 bytes with 100 points in each list reserves 13832.
  out.reserve(page.size() + page.size() / 8 + 24 * (s.x.size() + s.y.size()) + 32);
  json::Writer w(out);
  w.begin_object();
  w.key("html");
  w.string(page);
  w.key("x");
  // The lists go out after the cut, so they can serve as `prev_x` and `prev_y` of the next call.
  write_numbers(w, s.x);
  w.key("y");
  write_numbers(w, s.y);
  w.end_object();
  return out;
}

}  // namespace zq::charts
