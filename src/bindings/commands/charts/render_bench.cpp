/*
 * Measures how long four chart renderers take on synthetic data and returns their mean times in
 * the order histogram, bar, scatter, heatmap. The data and the four option records are built once,
 * before a clock starts, so the timed part holds the render calls and the handling of the page
 * strings. The records are then reused unchanged for all n renders.
 */
#include "bindings/commands/charts/render_bench.hpp"

#include <chrono>
#include <string>
#include <vector>

#include "plot/default/bar.hpp"
#include "plot/default/scatter.hpp"
#include "plot/statistical/heatmap/options.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::charts {

namespace {

template <class Render>
double mean_ms(uint64_t n, Render&& render) {
  const auto start = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < n; ++i) {
    // The page dies at the end of each pass, so freeing its memory is part of the measured time.
    std::string page = render();
    (void)page;  // only the time counts
  }
  // Whole seconds and the remainder are converted apart: 2500000000 ns gives 2 + 0.5 = 2.5 s,
  // which over n = 1000 is a mean of 2.5 ms.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  const double seconds = static_cast<double>(ns.count() / 1000000000) +
                         static_cast<double>(ns.count() % 1000000000) / 1e9;
  return seconds * 1000.0 / static_cast<double>(n);
}

}  // namespace

std::array<double, 4> bench_pure_native_impl(uint64_t n) {
  std::vector<double> a(891), b(891);
  // The values repeat: `a` runs from 10 to 79, `b` from 0 to 122.5.
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<double>(i % 70) + 10.0;
    b[i] = static_cast<double>(i % 50) * 2.5;
  }
  std::vector<std::string> bar_labels(30);
  std::vector<double> bar_values(30);
  for (size_t i = 0; i < 30; ++i) {
    bar_labels[i] = "Cat " + std::to_string(i);
    bar_values[i] = static_cast<double>(i) * 3.7;
  }
  std::vector<std::string> heat_labels(11);
  for (size_t i = 0; i < 11; ++i) heat_labels[i] = "F" + std::to_string(i);
  std::vector<double> heat(121);
  // One cell per pair of the 11 labels; k % 11 is the column, so each row runs from -0.75 to 0.75.
  for (size_t k = 0; k < heat.size(); ++k) heat[k] = (static_cast<double>(k % 11) - 5.0) * 0.15;

  plot::HistogramOptions hist;
  hist.title = "B";
  hist.values = a;
  hist.bins = 20;
  hist.width = 900;
  hist.height = 400;

  plot::BarInput bar;
  bar.title = "B";
  bar.labels = bar_labels;
  bar.values = bar_values;
  bar.width = 900;
  bar.height = 480;
  bar.gridlines = true;
  bar.sort_order = "";

  plot::ScatterInput scatter;
  scatter.title = "B";
  scatter.x_values = std::span<const double>(a).first(100);
  scatter.y_values = std::span<const double>(b).first(100);
  scatter.width = 900;
  scatter.height = 540;
  scatter.gridlines = true;
  scatter.show_regression = false;
  scatter.regression_type = "linear";

  plot::HeatmapOptions map;
  map.title = "B";
  map.labels = heat_labels;
  map.matrix = heat;
  map.width = 800;
  map.height = 0;
  map.style = plot::kHeatmapBasic;

  // A braced list is evaluated left to right, so the four measurements run one after another and
  // do not overlap.
  return {mean_ms(n, [&] { return plot::histogram_render_variant(hist); }),
          mean_ms(n, [&] { return plot::bar_render_default(bar); }),
          mean_ms(n, [&] { return plot::scatter_render_default(scatter); }),
          mean_ms(n, [&] { return plot::heatmap_render_variant(map); })};
}

}  // namespace zq::charts
