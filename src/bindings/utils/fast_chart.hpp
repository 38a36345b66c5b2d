// The quick standalone SVG chart of the C interface: a white canvas with a
// title, six grid lines with value labels and two axes, and the marks of
// the kind's fast SVG renderer from the chart-type registry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zq::fast {

struct FastChartConfig {
  int32_t kind = 0;
  float width = 0, height = 0, margin = 0;
  bool vertical = true;
};

// Kind 0: 1000 x 800, margin 300, horizontal; any other: 1600 x 900,
// margin 80, vertical.
FastChartConfig fast_chart_config(int32_t kind);

struct FastChart {
  std::string title;
  std::vector<std::string> labels;  // copied, not drawn
  std::vector<double> values;
  std::vector<std::string> palette;
  FastChartConfig config;
};

FastChart fast_chart_new(const FastChartConfig& config, std::string title);
std::string fast_chart_render_svg(const FastChart& chart);

// The fast exporter's handle: its title is all the page reads.
struct FastExport {
  std::string title;
  std::vector<uint32_t> colours;  // reserved room for packed colours
  int32_t width = 0, height = 0;
};

}  // namespace zq::fast
