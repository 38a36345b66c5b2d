#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bindings/commands/charts/render_bench.hpp"
#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/common.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

using namespace zq::plot;

TEST(HeatmapStyles, WordsAndLengthLimits) {
  const struct {
    std::string_view word;
    uint8_t style;
  } cases[] = {
      {"basic", 0},          {"", 0},           {"Bubble", 0},     {" bubble", 0},      {"x", 0},
      {"cm", 13},            {"values", 1},     {"discrete_labels", 2}, {"irregular", 3}, {"log10", 4},
      {"stepped", 5},        {"pearson", 6},    {"viridis", 7},    {"isolines", 8},     {"timeseries", 9},
      {"dendrogram", 10},    {"circle_heatmap", 11}, {"punchcard", 11}, {"size_scaled", 11},
      {"with_marginals", 12}, {"confusion_matrix", 13}, {"pivot_table", 14},
      {"confusion_matrix_", 0},  // 17 bytes: past the longest word
  };
  for (const auto& c : cases) EXPECT_EQ(heatmap_parse_variant(c.word), c.style) << c.word;
}

TEST(HeatmapColours, NamedScales) {
  EXPECT_EQ(heatmap_colorscale_lookup("rdbu_r", 0.0), 0x67001Fu);
  EXPECT_EQ(heatmap_colorscale_lookup("rdbu_r", 1.0), 0x053061u);
  EXPECT_EQ(heatmap_colorscale_lookup("RDBU_R", 1.0), 0x053061u);
  EXPECT_EQ(heatmap_colorscale_lookup("rdbu", 0.5), 0xF7F7F7u);
  EXPECT_EQ(heatmap_colorscale_lookup("turbo", 1.0), 0x7A0403u);
  EXPECT_EQ(heatmap_colorscale_lookup("BLUES", 0.0), 0xF7FBFFu);
  EXPECT_EQ(heatmap_colorscale_lookup("blue", 1.0), 0xFDE725u);  // no such scale: viridis
  EXPECT_EQ(heatmap_colorscale_lookup("viridis ", 0.0), 0x440154u);
  EXPECT_EQ(heatmap_colorscale_lookup("greens", 7.0), 0x00441Bu);  // clamped
  EXPECT_EQ(heatmap_colorscale_sample(0.5), heatmap_colorscale_lookup("viridis", 0.5));
  // Halfway between #440154 and #3B528B, rounded: #402A70.
  EXPECT_EQ(heatmap_colorscale_lookup("viridis", 0.125), 0x402A70u);
}

TEST(HeatmapColours, StepsPaletteAndThreeColours) {
  HeatmapOptions o;
  EXPECT_EQ(heatmap_value_to_color(0.25, o), 0xAEB0F6u);  // truncated, not rounded
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x6366F1u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xFAFBFCu);
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0xF43F5Eu);
  o.bins = 1;  // as 2 steps
  EXPECT_EQ(heatmap_value_to_color(0.49, o), 0x6366F1u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xF43F5Eu);
  o.bins = 3;
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xFAFBFCu);
  const std::vector<uint32_t> two = {0x111111, 0x222222};
  o.palette = two;
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x111111u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0x222222u);
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0x111111u);  // step 2 of 3
  o.bins = 4;
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0x222222u);  // t = 1 falls in the last step
  o.palette = {};
  o.colorscale = "viridis";  // steps sample the scale at 0, 1/3, 2/3, 1
  EXPECT_EQ(heatmap_value_to_color(0.3, o), heatmap_colorscale_lookup("viridis", 1.0 / 3.0));
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0xFDE725u);
  o.bins = 0;
  o.colorscale = "";
  o.diverging = true;
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x67001Fu);
  o.smooth = true;  // the built-in scale before the diverging one
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x440154u);
}

TEST(HeatmapGeometry, WeightedPositions) {
  const std::vector<double> w = {1, 3};
  EXPECT_EQ(heatmap_weighted_positions(w, 2, 530), (std::vector<int32_t>{0, 133, 530}));
  const std::vector<double> odd = {1, 0, -2, NAN, INFINITY, 1};
  EXPECT_EQ(heatmap_weighted_positions(odd, 6, 100), (std::vector<int32_t>{0, 50, 50, 50, 50, 50, 100}));
  const std::vector<double> none = {0, -1};
  EXPECT_EQ(heatmap_weighted_positions(none, 2, 100), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(heatmap_uniform_positions(3, 176), (std::vector<int32_t>{0, 176, 352, 528}));
  const std::vector<double> cw = heatmap_uneven_column_weights(3);
  EXPECT_DOUBLE_EQ(cw[0], 1.0);
  EXPECT_NEAR(cw[1], 2.5459, 1e-4);
  EXPECT_NEAR(heatmap_uneven_row_weights(2)[1], 1.9448, 1e-4);
}

TEST(HeatmapDispatch, IndexPastTheTableDrawsBasic) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<double> m = {1, 2, 3, 4};
  HeatmapOptions o;
  o.labels = labels;
  o.matrix = m;
  auto svg = [](const std::string& page) { return page.substr(page.find("<svg"), page.find("</svg>") - page.find("<svg")); };
  const std::string basic = svg(heatmap_render_variant(o));
  o.style = 200;
  EXPECT_EQ(svg(heatmap_render_variant(o)), basic);
  o.style = kHeatmapPivot;
  EXPECT_NE(svg(heatmap_render_variant(o)), basic);
}

TEST(RenderBench, ZeroRendersAreNotFinite) {
  for (double v : zq::charts::bench_pure_native_impl(0)) EXPECT_FALSE(std::isfinite(v));
  for (double v : zq::charts::bench_pure_native_impl(1)) EXPECT_GT(v, 0.0);
}

namespace {

std::vector<std::string> attribute(const std::string& page, const std::string& name) {
  std::vector<std::string> out;
  const std::string key = " " + name + "=\"";
  for (size_t at = page.find("<rect data-idx"); at != std::string::npos; at = page.find("<rect data-idx", at + 1)) {
    const size_t from = page.find(key, at) + key.size();
    out.push_back(page.substr(from, page.find('"', from) - from));
  }
  return out;
}

}  // namespace

// Python callers cannot send NaN or infinities (the options text refuses
// them); C++ callers can, and get the middle colour and saturated numbers.
TEST(HeatmapCommon, NonFiniteCells) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<double> m = {1, NAN, INFINITY, -INFINITY};
  HeatmapOptions o;
  o.labels = labels;
  o.matrix = m;
  const std::string page = heatmap_render_common(o);
  EXPECT_EQ(attribute(page, "data-v"),
            (std::vector<std::string>{"1.00", "0.00", "184467440737095516.15", "-184467440737095516.15"}));
  EXPECT_EQ(attribute(page, "fill"), (std::vector<std::string>{"#6366f1", "#fafbfc", "#fafbfc", "#fafbfc"}));
  o.categorical = true;
  const std::vector<double> cat = {2, NAN, INFINITY, 0.5};
  o.matrix = cat;
  EXPECT_EQ(attribute(heatmap_render_common(o), "fill"),
            (std::vector<std::string>{"#f43f5e", "#6366f1", "#6366f1", "#6366f1"}));
}

TEST(HeatmapCluster, NonFiniteRowsSumToZero) {
  const std::vector<std::string> labels = {"p", "q", "r"};
  const std::vector<double> m = {NAN, NAN, NAN, -1, -1, -1, 1, 1, 1};
  HeatmapOptions o;
  o.labels = labels;
  o.matrix = m;
  EXPECT_EQ(attribute(heatmap_render_cluster(o), "data-r"),
            (std::vector<std::string>{"r", "r", "r", "p", "p", "p", "q", "q", "q"}));
}

TEST(HeatmapPivot, NanColumnTotalsZero) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<double> m = {NAN, 1, NAN, 2};
  HeatmapOptions o;
  o.labels = labels;
  o.matrix = m;
  const std::string page = heatmap_render_pivot(o);
  EXPECT_EQ(attribute(page, "fill"), (std::vector<std::string>{"#fafbfc", "#6366f1", "#fafbfc", "#f43f5e"}));
  EXPECT_NE(page.find("font-weight=\"700\">0.00</text>"), std::string::npos);
}
