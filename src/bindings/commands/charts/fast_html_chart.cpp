#include "bindings/commands/charts/fast_html_chart.hpp"

#include "bindings/commands/charts/options/options.hpp"
#include "core/text/number_text.hpp"
#include "html/hover.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::charts {

namespace {

void append_i64(std::string& out, int64_t v) { text::append_int(out, v); }

// A value in the state script; null for values JSON cannot hold.
void append_state_value(std::string& out, double v, StateNumber form) {
  if (!std::isfinite(v)) out += "null";
  else if (form == StateNumber::TwoDecimals) plot::push_fixed2(out, v);
  else text::append_plain_decimal(out, v);
}

}  // namespace

namespace {

// The bars' value axis over the 500 px between the base line (y 550) and
// y 50: 0 to the largest value (at least 1) while that reads the data
// truly, else the general axis over the finite values with zero on it.
plot::ValueAxis bar_axis(std::span<const double> values) {
  plot::ValueAxisRequest q;
  q.data = plot::finite_range(values);
  q.baseline = true;
  const double top = q.data.empty() ? 1.0 : std::max(q.data.hi, 1.0);
  q.proposal = {0.0, top, 5, plot::push_axis_number};
  return plot::value_axis(q);
}

constexpr int32_t kBase = 550;
constexpr double kReach = 500.0;

}  // namespace

std::string fast_chart_page(std::string_view title, std::span<const std::string> labels,
                            std::span<const double> values, StateNumber form) {
  const size_t n = std::min(labels.size(), values.size());
  if (n == 0) return {};
  const plot::ValueAxis axis = bar_axis(values.first(n));
  // A kept axis draws as the page always drew: value x (500 / top).
  const double s = kReach / axis.span;
  const plot::SpanFromZero bar_span(axis, kReach, 1);
  const float w = 1200.0f / static_cast<float>(std::max<size_t>(n, 1));
  const int32_t bar_w = plot::sat_i32(static_cast<double>(w));

  std::string svg;
  svg.reserve(256 + 96 * n);
  svg += "<svg viewBox=\"0 0 1200 600\" xmlns=\"http://www.w3.org/2000/svg\"><rect class=\"zq-bg\" width=\"1200\" "
         "height=\"600\"/>";
  for (size_t i = 0; i < n; ++i) {
    // A bar from the zero line to its value, at least a pixel when the
    // value is not 0; a missing or infinite value keeps its slot empty.
    const double v = values[i];
    int64_t y = kBase, height = 0;
    if (!std::isfinite(v)) {
      y = int64_t{kBase} - bar_span(0.0).start;
    } else if (axis.kept) {
      // A kept axis holds no negative value but a sliver within its slack,
      // drawn as a pixel below the base line.
      height = plot::sat_i32(v * s);
      if (height == 0 && v != 0) height = 1;
      y = v < 0 ? kBase : kBase - height;
    } else {
      const plot::PixelSpan b = bar_span(v);
      y = int64_t{kBase} - b.end();
      height = b.length;
    }
    const int32_t x = plot::sat_i32(static_cast<double>(static_cast<float>(i) * w));
    const uint64_t q = static_cast<uint64_t>(i) * 360 / n;
    const uint32_t red = 100 + static_cast<uint32_t>((q / 2) % 156);
    const uint32_t green = 100 + static_cast<uint32_t>((q / 4) % 156);
    const uint32_t blue = 200 + static_cast<uint32_t>(q % 55);
    svg += "<rect x=\"";
    plot::push_int(svg, x);
    svg += "\" y=\"";
    append_i64(svg, y);
    svg += "\" width=\"";
    plot::push_int(svg, bar_w);
    svg += "\" height=\"";
    append_i64(svg, height);
    svg += "\" fill=\"";
    plot::push_colour(svg, (red << 16) | (green << 8) | blue);
    svg += "\"/>";
  }
  svg += "</svg>";

  // The state sits in an inline script: labels are written script-safe.
  std::string state;
  state.reserve(16 + 25 * n + 15 * n);
  state += "{\"l\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) state += ',';
    html::append_json_string(state, labels[i]);
  }
  state += "],\"v\":[";
  for (size_t i = 0; i < n; ++i) {
    if (i) state += ',';
    append_state_value(state, values[i], form);
  }
  state += "]}";

  std::string page;
  page.reserve(title.size() * 2 + svg.size() + state.size() + 3000);
  page += "<!DOCTYPE html><html><head><meta charset=UTF-8><title>";
  plot::append_xml_escaped(page, title);
  page +=
      "</title><style>*{margin:0;padding:0;box-sizing:border-box}body{background:#f5f5f5;font:12px sans-serif}"
      ".chart-container{width:100%;height:100vh;display:flex;align-items:center;justify-content:center;"
      "background:#fff;position:relative;overflow:hidden}svg{width:90%;height:90%;max-width:1200px;"
      "max-height:600px;display:block}</style></head><body><div class=chart-container>";
  page += svg;
  page += "</div><script>window.__ZAVAROZA_STATE__=";
  page += state;
  page += "</script></body></html>";
  return page;
}

std::string html_chart_page(const All& o) {
  static const std::vector<std::string> kNoLabels;
  static const std::vector<double> kNoValues;
  return fast_chart_page(o.title, o.data.labels ? *o.data.labels : kNoLabels,
                         o.data.values ? *o.data.values : kNoValues);
}

std::string build_html_chart_impl(std::string_view options_json) {
  return html_chart_page(chart_options_from_json(options_json));
}

}  // namespace zq::charts
