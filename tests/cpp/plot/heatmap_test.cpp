/*
 * Exercises the heatmap from its small helpers up to whole pages. The first tests pin text
 * fitting, style words, colour choice and cell positions as exact values. The later ones render
 * pages and read attributes back out of the SVG text with the small parsers defined between them.
 * The last test renders the same grid once per cell and once merged, and uses the per-cell page as
 * the reference for the merged one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bindings/commands/charts/render_bench.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/common.hpp"
#include "plot/statistical/heatmap/numbers.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

using namespace zq::plot;

// The short-text bound must agree with the summed estimate, also at the
// room where the widest texts just fit.
TEST(HeatmapNumbers, ValueTextFitsAsEstimated) {
  for (std::string_view text : {"1", "52.25", "-0.01", "99.99", "100.25", "-1234.5", "1 2", "12M", "9.99k", "1.2M", "3.4B", "MMMMM", "WWW", "\u6f22\u5b57",
                                "1e-06", "\u00c9\u00c9", "12345678", "-1,234.50", "k"}) {
    for (double font : {7.0, 9.0, 11.0}) {
      // Sweeps each whole room from 0 to 80, so both sides of the point where a text starts to fit
      // are compared. One unit of difference at that edge fails the test.
      for (int room = 0; room <= 80; ++room) {
        EXPECT_EQ(zq::plot::heatmap_value_text_fits(text, font, room),
                  zq::plot::text_width_estimate(text, font) <= room)
            << text << " " << font << " " << room;
      }
    }
  }
}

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
  // Words match exactly, with case and spaces significant, and anything unknown becomes style 0.
  // Several words may share a style, as the three for 11 do.
  for (const auto& c : cases) EXPECT_EQ(heatmap_parse_variant(c.word), c.style) << c.word;
}

// A cell's value text takes the design's ink while it reads at 3:1 on the
// cell, else the other: mid cyans and greens, where brightness says light
// ink, take the dark one.
TEST(HeatmapColours, ValueTextInkReadsOnItsCell) {
  const struct {
    uint32_t fill;
    bool dark;
  } cases[] = {{0x06b6d4, true}, {0x10b981, true}, {0x6366f1, false}, {0xfafbfc, true}, {0x440154, false},
               {0xfde725, true}, {0x21908c, false}};
  for (const auto& c : cases) EXPECT_EQ(heatmap_text_is_dark(c.fill), c.dark) << std::hex << c.fill;
}

TEST(HeatmapColours, NamedScales) {
  // Names match without regard to case, unlike the style words above. An unknown name, including
  // one with a trailing space, falls back to viridis.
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
  // Halfway from #6366F1 to #FAFBFC the red channel is (99 + 250) / 2 = 174.5 and is cut to 174,
  // or AE. The named scales round instead, so the two paths must not be merged without changing
  // colours.
  EXPECT_EQ(heatmap_value_to_color(0.25, o), 0xAEB0F6u);  // truncated, not rounded
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x6366F1u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xFAFBFCu);
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0xF43F5Eu);
  o.bins = 1;  // as 2 steps
  EXPECT_EQ(heatmap_value_to_color(0.49, o), 0x6366F1u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xF43F5Eu);
  // With 3 steps, 0.5 falls in step 1, which samples the scale at 1 / 2 and so gives the middle
  // colour.
  o.bins = 3;
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0xFAFBFCu);
  const std::vector<uint32_t> two = {0x111111, 0x222222};
  // A palette is indexed by step and wraps around: with 3 steps and 2 colours, step 2 takes colour
  // 0 again. With 4 steps the last is step 3, which takes colour 1.
  o.palette = two;
  EXPECT_EQ(heatmap_value_to_color(0.0, o), 0x111111u);
  EXPECT_EQ(heatmap_value_to_color(0.5, o), 0x222222u);
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0x111111u);  // step 2 of 3
  o.bins = 4;
  EXPECT_EQ(heatmap_value_to_color(1.0, o), 0x222222u);  // t = 1 falls in the last step
  o.palette = {};
  // Here 0.3 * 4 = 1.2 selects step 1, and its colour is sampled at 1 / 3 rather than at 0.3.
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
  // Positions are running sums scaled to the total and rounded: 530 * 1 / 4 = 132.5 becomes 133.
  // There is one more position than there are weights, the last being the far edge.
  EXPECT_EQ(heatmap_weighted_positions(w, 2, 530), (std::vector<int32_t>{0, 133, 530}));
  const std::vector<double> odd = {1, 0, -2, NAN, INFINITY, 1};
  // Zero, negative and non-finite weights count as nothing, so their columns collapse onto 50
  // between the two real ones. With no usable weight at all, every position is 0.
  EXPECT_EQ(heatmap_weighted_positions(odd, 6, 100), (std::vector<int32_t>{0, 50, 50, 50, 50, 50, 100}));
  const std::vector<double> none = {0, -1};
  EXPECT_EQ(heatmap_weighted_positions(none, 2, 100), (std::vector<int32_t>{0, 0, 0}));
  // The second argument is the size of one cell here, not the total as in the weighted form.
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
  // Cuts out the drawing alone, so the page text around it has no say in the comparison.
  auto svg = [](const std::string& page) { return page.substr(page.find("<svg"), page.find("</svg>") - page.find("<svg")); };
  const std::string basic = svg(heatmap_render_variant(o));
  o.style = 200;
  EXPECT_EQ(svg(heatmap_render_variant(o)), basic);
  // A style with its own renderer must differ, which shows that the equality above is able to
  // fail.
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
  // The leading space keeps a short name such as x from matching the end of data-idx. The name
  // must be present on each cell rect, since the search would otherwise run on into the next
  // element.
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
  // Infinities stop at the largest unsigned 64-bit count of hundredths, 18446744073709551615,
  // written with two decimals; NaN is written as zero.
  EXPECT_EQ(attribute(page, "data-v"),
            (std::vector<std::string>{"1.00", "0.00", "184467440737095516.15", "-184467440737095516.15"}));
  EXPECT_EQ(attribute(page, "fill"), (std::vector<std::string>{"#6366f1", "#fafbfc", "#fafbfc", "#fafbfc"}));
  o.categorical = true;
  const std::vector<double> cat = {2, NAN, INFINITY, 0.5};
  o.matrix = cat;
  // In categorical mode there is no middle colour to fall back on: NaN and infinity take the same
  // colour as 0.5.
  EXPECT_EQ(attribute(heatmap_render_common(o), "fill"),
            (std::vector<std::string>{"#f43f5e", "#6366f1", "#6366f1", "#6366f1"}));
}

TEST(HeatmapCluster, NonFiniteRowsSumToZero) {
  const std::vector<std::string> labels = {"p", "q", "r"};
  const std::vector<double> m = {NAN, NAN, NAN, -1, -1, -1, 1, 1, 1};
  HeatmapOptions o;
  o.labels = labels;
  o.matrix = m;
  // The row sums are 0 for p, -3 for q and 3 for r, and rows are drawn in descending order of sum.
  // Each name appears three times, once per cell.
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
  // NaN cells take the middle colour, while 1 and 2 span the scale from its low to its high end.
  // The bold 0.00 is the total of the column that holds nothing but NaN.
  EXPECT_EQ(attribute(page, "fill"), (std::vector<std::string>{"#fafbfc", "#6366f1", "#fafbfc", "#f43f5e"}));
  EXPECT_NE(page.find("font-weight=\"700\">0.00</text>"), std::string::npos);
}

namespace {

// One rectangle in absolute page coordinates, with the fill of the path it was part of.
struct Box {
  long x, y, w, h;
  std::string fill;
};

// The rectangles of the merged cell paths: "M x y h w v h h-w z", later ones
// "m dx dy ..." from the start of the one before.
std::vector<Box> merged_boxes(const std::string& page) {
  std::vector<Box> boxes;
  const std::string open = "<path fill=\"#";
  for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const std::string fill = "#" + page.substr(at + open.size(), 6);
    const size_t d = page.find(" d=\"", at) + 4;
    std::string path = page.substr(d, page.find('"', d) - d);
    long x = 0, y = 0;
    // Each pass consumes one subpath and moves p itself. strtol skips leading blanks, so it also
    // steps over the separators between numbers.
    for (const char* p = path.c_str(); *p;) {
      const char op = *p++;
      char* end = nullptr;
      const long a = std::strtol(p, &end, 10);
      p = end;
      const long b = std::strtol(p, &end, 10);
      p = end;
      // Closing a subpath returns the pen to its start, so a relative move adds to the previous x
      // and y and not to the last corner. After "M10 20 ... z", "m5 0" starts at (15, 20).
      x = op == 'M' ? a : x + a;
      y = op == 'M' ? b : y + b;
      long w = 0, h = 0;
      EXPECT_EQ(*p, 'h');
      w = std::strtol(p + 1, &end, 10);
      p = end;
      EXPECT_EQ(*p, 'v');
      h = std::strtol(p + 1, &end, 10);
      p = end;
      EXPECT_EQ(std::string(p, 2), "h-");
      // The return edge repeats the width, so its value is read past and dropped.
      std::strtol(p + 2, &end, 10);
      p = end;
      EXPECT_EQ(*p, 'z');
      ++p;
      boxes.push_back({x, y, w, h, fill});
    }
  }
  return boxes;
}

std::vector<long> numbers(const std::string& page, const std::string& name) {
  std::vector<long> out;
  const std::string key = " " + name + "=\"";
  for (size_t at = page.find("<rect data-idx"); at != std::string::npos; at = page.find("<rect data-idx", at + 1)) {
    const size_t from = page.find(key, at) + key.size();
    out.push_back(std::stol(page.substr(from, page.find('"', from) - from)));
  }
  return out;
}

std::string grid_attribute(const std::string& page, const std::string& name) {
  // Skips the space, the name, the equals sign and the quote, hence the 3. It takes the first
  // match on the page, so the name must not occur earlier on another element.
  const size_t from = page.find(" " + name + "=\"") + name.size() + 3;
  return page.substr(from, page.find('"', from) - from);
}

}  // namespace

// The merged drawing of a large grid is the drawing with one element per
// cell: every cell shows the colour of its own rect, and the hover target
// carries the values and names the cells would.
TEST(HeatmapMerged, SameCellsAsOneElementPerCell) {
  const size_t R = 23, C = 17;
  std::vector<std::string> labels(R), cols(C);
  // The markup characters in both sets of names make the escaping checks below meaningful.
  for (size_t i = 0; i < R; ++i) labels[i] = "row <" + std::to_string(i) + ">";
  for (size_t j = 0; j < C; ++j) cols[j] = "column & " + std::to_string(j) + " of many";
  std::vector<double> m(R * C);
  // Rounding to quarters makes neighbouring cells equal now and then, which gives the merged
  // drawing something to merge.
  for (size_t k = 0; k < m.size(); ++k) m[k] = std::round(std::sin(0.37 * k) * 40.0) / 4.0;  // runs of equal values
  m[5] = NAN;
  std::vector<double> weights(C);
  for (size_t j = 0; j < C; ++j) weights[j] = 1.0 + static_cast<double>(j % 3);
  // Variant 0 uses the default colours, 1 a named scale, 2 categorical colours and 3 columns of
  // uneven width.
  for (int variant = 0; variant < 4; ++variant) {
    HeatmapOptions o;
    o.labels = labels;
    o.col_labels = cols;
    o.matrix = m;
    if (variant == 1) o.colorscale = "viridis";
    if (variant == 2) o.categorical = true;
    if (variant == 3) o.col_weights = weights;
    const std::string cells = heatmap_render_common_with_cards(o, "[]", HeatmapCellDrawing::PerCell);
    const std::string merged = heatmap_render_common_with_cards(o, "[]", HeatmapCellDrawing::Merged);
    EXPECT_EQ(merged.find("<rect data-idx"), std::string::npos);
    const std::vector<Box> boxes = merged_boxes(merged);
    const std::vector<long> xs = numbers(cells, "x"), ys = numbers(cells, "y"), ws = numbers(cells, "width"),
                            hs = numbers(cells, "height");
    const std::vector<std::string> fills = attribute(cells, "fill");
    ASSERT_EQ(fills.size(), R * C);
    for (size_t k = 0; k < R * C; ++k) {
      // The cell's middle pixel lies in exactly one merged box, of the cell's colour.
      const long px = xs[k] + ws[k] / 2, py = ys[k] + hs[k] / 2;
      // Collects the fill of each box over the pixel. Comparing with a list of one fails on a gap
      // and on an overlap as well as on a wrong colour.
      std::vector<std::string> seen;
      for (const Box& b : boxes)
        if (px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h) seen.push_back(b.fill);
      EXPECT_EQ(seen, std::vector<std::string>{fills[k]}) << "variant " << variant << " cell " << k;
    }
    std::string values;
    for (const std::string& v : attribute(cells, "data-v")) values += (values.empty() ? "" : ",") + v;
    EXPECT_EQ(grid_attribute(merged, "data-grid-v"), values);
    EXPECT_NE(grid_attribute(merged, "data-grid-r").find("&quot;row \\u003c3&gt;&quot;"), std::string::npos);
    // The cards name a column whole, as a cell's data-c does.
    EXPECT_NE(grid_attribute(merged, "data-grid-c").find("&quot;column &amp; 3 of many&quot;"), std::string::npos);
    // Everything but the cells is the same page, the row labels written
    // before the cells rather than between their rows.
    auto rest = [](std::string page, std::initializer_list<std::pair<std::string, std::string>> drop) {
      page = page.substr(page.find("<svg"), page.find("</svg>") - page.find("<svg"));
      for (const auto& [start, stop] : drop)
        for (size_t at; (at = page.find(start)) != std::string::npos;)
          page.erase(at, page.find(stop, at) + stop.size() - at);
      std::vector<std::string> pieces;
      for (size_t at = 0, next; at < page.size(); at = next) {
        next = page.find('<', at + 1);
        if (next == std::string::npos) next = page.size();
        pieces.push_back(page.substr(at, next - at));
      }
      std::sort(pieces.begin(), pieces.end());
      return pieces;
    };
    // Removes the cells on one side, and on the other the merged paths, the group holding the grid
    // data and the hover mark.
    EXPECT_EQ(rest(cells, {{"<rect data-idx", "/>"}}),
              rest(merged, {{"<path fill", "/>"}, {"<g data-grid", "</g>"}, {"<rect data-grid-mark", "/>"}}))
        << "variant " << variant;
  }
}
