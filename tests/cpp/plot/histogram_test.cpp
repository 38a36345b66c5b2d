/*
 * Covers the histogram from binning to finished pages. The first tests pin bin counts, edges,
 * grouping, style words and the choice of renderer. The renderer tests then build options over
 * local vectors, render a page, and pull counts, ranges and labels out of it with regular
 * expressions. Treatment of non-finite values runs through the whole set, because NaN is skipped
 * where an infinity in the main sample leaves nothing to draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "html/page.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

#include "plot/page_matches.hpp"

using namespace zq::plot;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(HistogramBinning, BinCountRules) {
  const struct {
    uint64_t bins;
    size_t n;
    uint64_t want;
  } cases[] = {{0, 1, 5},     {0, 16, 5},   {0, 17, 6},   {0, 32, 6},  {0, 33, 7},  {0, 100, 8},
               {0, 1000, 11}, {0, 2000, 12}, {0, size_t{1} << 40, 41}, {0, ~size_t{0}, 65},
               {1, 10, 2},    {2, 10, 2},   {512, 3, 512}, {600, 3, 512}, {~uint64_t{0}, 3, 512}};
  // Zero bins means automatic: the base-2 logarithm of N, rounded up, plus 1, and at least 5. For
  // 17 values that is 5 + 1 = 6, for 1000 it is 10 + 1 = 11. An explicit count is held between 2
  // and 512.
  for (const auto& c : cases) EXPECT_EQ(histogram_bin_count(c.bins, c.n), c.want) << c.bins << " " << c.n;
  EXPECT_EQ(histogram_auto_bin_count(size_t{1} << 62), 63u);
}

TEST(HistogramBinning, Table) {
  // The single value 0: 5 bins spanning 1e-12.
  HistogramBins b = histogram_bin_counts(std::vector<double>{0.0}, 0);
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b.counts, (std::vector<uint64_t>{1, 0, 0, 0, 0}));
  // A range of zero width is replaced by 1e-12, so the bin width never becomes zero. The edges
  // must match exactly, hence the same product as in the expected value.
  for (size_t i = 0; i <= 5; ++i) EXPECT_EQ(b.edges[i], static_cast<double>(i) * (1e-12 / 5));
  // 1000 equal values all in the first of 11 bins.
  b = histogram_bin_counts(std::vector<double>(1000, 7.0), 0);
  ASSERT_EQ(b.size(), 11u);
  EXPECT_EQ(b.counts[0], 1000u);
  // NaN neither widens the range nor counts, but counts toward N.
  b = histogram_bin_counts(std::vector<double>{0, 1, kNaN, 2}, 2);
  EXPECT_EQ(b.edges, (std::vector<double>{0, 1, 2}));
  // A value on an inner edge belongs to the bin above it: 1 goes to the second bin, joined by the
  // maximum 2, which has no bin above.
  EXPECT_EQ(b.counts, (std::vector<uint64_t>{1, 2}));
  std::vector<double> sixteen(16, 1.0);
  // Sixteen values alone would give 5 bins; the NaN makes N 17 and so gives 6.
  sixteen.push_back(kNaN);
  EXPECT_EQ(histogram_bin_counts(sixteen, 0).size(), 6u);
  // The maximum lands in the last bin.
  b = histogram_bin_counts(std::vector<double>{0, 0.1, 0.5, 1}, 3);
  EXPECT_EQ(b.counts.back(), 1u);
  // Nothing to bin.
  for (const std::vector<double>& v :
       {std::vector<double>{}, {1, 2, kInf}, {-kInf, 1}, {kNaN, kNaN}}) {
    // One infinity voids the whole sample, whereas NaN does so only when no other value is left.
    // The edges are empty too, so callers can test either.
    EXPECT_TRUE(histogram_bin_counts(v, 0).empty());
    EXPECT_TRUE(histogram_bin_counts(v, 0).edges.empty());
  }
}

TEST(HistogramBinning, CountInEdgesAndGroups) {
  const std::vector<double> edges = {0, 1, 2};
  // Finite values outside the edges go to the nearest end bin: -5 joins 0.5, and 9 joins 1.5. NaN
  // and infinity are left out, even though the infinity lies past the last edge.
  HistogramBins b = histogram_count_in_edges(std::vector<double>{-5, 0.5, 1.5, 9, kNaN, kInf}, edges);
  EXPECT_EQ(b.counts, (std::vector<uint64_t>{2, 2}));
  EXPECT_EQ(b.edges, edges);
  // A single edge encloses no bin, yet it is handed back unchanged.
  b = histogram_count_in_edges(std::vector<double>{1}, std::vector<double>{3});
  EXPECT_TRUE(b.counts.empty());
  EXPECT_EQ(b.edges, std::vector<double>{3});
  EXPECT_TRUE(histogram_count_in_edges(std::vector<double>{1}, {}).edges.empty());
  // The two index rules are kept apart: division and reciprocal can differ
  // by one bin on an inner edge, never past the last bin.
  EXPECT_EQ(histogram_bin_by_division(1e300, 0, 1, 4), 3u);
  EXPECT_EQ(histogram_bin_by_reciprocal(-1, 0, 1, 4), 0u);

  const std::vector<std::string> labels = {"a", "b", "a"};
  // Groups are numbered by first appearance. The count of 4 exceeds the three labels, so the
  // fourth value falls in a group with an empty name; with a count of 1 the labels past the first
  // are not read.
  const HistogramGroups g = histogram_group_by_label(labels, 4);
  EXPECT_EQ(g.names, (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(g.group_of, (std::vector<size_t>{0, 1, 0, 2}));
  EXPECT_EQ(histogram_group_by_label(labels, 1).names, std::vector<std::string>{"a"});
}

TEST(HistogramOptions, StyleWords) {
  const struct {
    const char* word;
    HistogramStyle want;
  } cases[] = {{"hbar", HistogramStyle::Horizontal}, {"HBAR", HistogramStyle::Basic},
               {" hbar", HistogramStyle::Basic},     {"stack_by", HistogramStyle::Stacked},
               {"stack-by", HistogramStyle::Basic},  {"pdf", HistogramStyle::Normalized},
               {"probability", HistogramStyle::Normalized}, {"cdf", HistogramStyle::Cumulative},
               {"cum", HistogramStyle::Cumulative},  {"outline", HistogramStyle::Step},
               {"compare", HistogramStyle::Overlay}, {"premium", HistogramStyle::Deluxe},
               {"", HistogramStyle::Basic}};
  // Words match exactly, so another case, a leading space or a hyphen for the underscore falls
  // back to Basic.
  for (const auto& c : cases) EXPECT_EQ(histogram_parse_variant(c.word), c.want) << c.word;
}

TEST(HistogramDispatch, PrecedenceTable) {
  const std::vector<double> some = {1, 2};
  const struct {
    HistogramStyle style;
    char orientation;
    uint8_t theme;
    bool overlay;
    HistogramStyle want;
  } cases[] = {
      {HistogramStyle::Cumulative, 'v', 1, false, HistogramStyle::Deluxe},
      {HistogramStyle::Horizontal, 'h', 1, false, HistogramStyle::Deluxe},
      {HistogramStyle::Basic, 'h', 0, false, HistogramStyle::Horizontal},
      {HistogramStyle::Horizontal, 'v', 0, true, HistogramStyle::Horizontal},
      // A horizontal orientation no longer takes a style's data away.
      {HistogramStyle::Basic, 'h', 0, true, HistogramStyle::Overlay},
      {HistogramStyle::Cumulative, 'h', 0, false, HistogramStyle::Cumulative},
      {HistogramStyle::Stacked, 'h', 0, false, HistogramStyle::Stacked},
      {HistogramStyle::Basic, 'v', 0, true, HistogramStyle::Overlay},
      {HistogramStyle::Basic, 'v', 0, false, HistogramStyle::Basic},
      {HistogramStyle::Step, 'v', 2, false, HistogramStyle::Step},
      {HistogramStyle::Deluxe, 'v', 0, false, HistogramStyle::Deluxe},
  };
  // Theme 1 overrides everything. After that a style other than Basic stands, and for Basic an
  // overlay sample comes before a horizontal orientation.
  for (const auto& c : cases) {
    HistogramOptions o;
    o.style = c.style;
    o.orientation = c.orientation;
    o.theme = c.theme;
    if (c.overlay) o.overlay_values = std::span<const double>(some);
    EXPECT_EQ(histogram_choose_renderer(o), c.want) << static_cast<int>(c.style) << c.orientation;
  }
}

TEST(HistogramRenderers, EmptyPagesTakeNoPageId) {
  const std::vector<double> inf = {1, kInf};
  // The counter is shared by the whole process, so the test compares it before and after instead
  // of expecting a fixed value.
  const uint64_t before = zq::html::PAGE_ID_COUNTER.load();
  for (auto render : {histogram_render_basic, histogram_render_horizontal, histogram_render_normalized,
                      histogram_render_cumulative, histogram_render_stacked, histogram_render_overlay,
                      histogram_render_step, histogram_render_deluxe}) {
    HistogramOptions o;
    EXPECT_EQ(render(o), "");
    // Given an infinite value, the basic style returns a real page and would take an id, which
    // would spoil the final comparison.
    if (render == histogram_render_basic) continue;  // the basic style draws its frame
    o.values = inf;
    EXPECT_EQ(render(o), "");
  }
  EXPECT_EQ(zq::html::PAGE_ID_COUNTER.load(), before);
}

TEST(HistogramRenderers, UnbinnableBasicDrawsTheFrame) {
  const std::vector<double> nan = {kNaN, kNaN};
  HistogramOptions o;
  o.values = nan;
  const std::string page = histogram_render_basic(o);
  EXPECT_EQ(page.find("<rect data-idx"), std::string::npos);
  EXPECT_EQ(matches(page, R"re(class="zq-xt">([^<]*)<)re"), std::vector<std::string>{"0.00"});
  EXPECT_NE(page.find(R"re(<text x="52" y="348" text-anchor="middle")re"), std::string::npos);
  // A count axis of whole counts: 0 and 1, each once.
  EXPECT_EQ(matches(page, R"re(class="zq-yt">([^<]*)<)re"), (std::vector<std::string>{"0", "1"}));
}

TEST(HistogramRenderers, BasicSortWordsAndCards) {
  const std::vector<double> v = {1, 2, 2, 3, 3, 3};
  // One card per bin, in bin order. When the bars are sorted the cards have to move with them,
  // since the page finds a card by data-idx.
  const std::vector<zq::html::HoverItem> cards = {{"c0"}, {"c1"}, {"c2"}};
  HistogramOptions o;
  o.values = v;
  o.bins = 3;
  o.hover_items = cards;
  // Label orders and other spellings keep bin order.
  for (const char* word : {"alpha", "alpha_desc", "DESC", "up", "none", ""}) {
    o.sort_order = word;
    const std::string page = histogram_render_basic(o);
    EXPECT_EQ(matches(page, R"re(data-kv-Count="(\d+)")re"), (std::vector<std::string>{"1", "2", "3"})) << word;
    EXPECT_NE(page.find(R"re([{"title":"c0","kv":[]},{"title":"c1")re"), std::string::npos) << word;
  }
  // The bins are 1.00 to 1.67, 1.67 to 2.33 and 2.33 to 3.00. Sorted by falling count they are
  // drawn in reverse, each labelled with its lower edge, and the closing tick is 1.67, the top of
  // the first bin, not 3.00.
  o.sort_order = "desc";
  const std::string page = histogram_render_basic(o);
  EXPECT_EQ(matches(page, R"re(data-kv-Count="(\d+)")re"), (std::vector<std::string>{"3", "2", "1"}));
  // The card at data-idx i is the one of the bin drawn at i.
  EXPECT_NE(page.find(R"re([{"title":"c2","kv":[]},{"title":"c1","kv":[]},{"title":"c0","kv":[]}])re"),
            std::string::npos);
  // The closing tick is the upper edge of the last bar drawn.
  EXPECT_EQ(matches(page, R"re(class="zq-xt">([^<]*)<)re"), (std::vector<std::string>{"2.33", "1.67", "1.00", "1.67"}));
}

TEST(HistogramRenderers, NormalizedCurveSkipsNonFiniteValues) {
  const std::vector<double> clean = {1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7};
  std::vector<double> with_nan = clean;
  // The NaN raises N from 12 to 13, which still gives 5 bins, so the two curves can be compared as
  // text.
  with_nan.push_back(kNaN);
  HistogramOptions o;
  o.values = clean;
  const std::string a = histogram_render_normalized(o);
  o.values = with_nan;
  const std::string b = histogram_render_normalized(o);
  const auto path = [](const std::string& page) { return matches(page, R"re(<path d="([^"]*)")re"); };
  ASSERT_EQ(path(a).size(), 1u);
  EXPECT_EQ(path(a), path(b));
  EXPECT_NE(path(a)[0].find("M56 207 L64 201"), std::string::npos);
}

TEST(HistogramRenderers, KdeCurveIsTheSameOnThePool) {
  std::vector<double> values(5000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(static_cast<double>(i)) * 3.0;
  std::vector<double> grid(96);
  for (size_t k = 0; k < 96; ++k) grid[k] = -3.0 + 6.0 * static_cast<double>(k) / 95.0;
  const std::vector<double> parallel = histogram_kde_curve(grid, values, 2.0, 0.01);
  // A stride of 19 checks six of the 96 points, including both ends, 0 and 95.
  for (size_t k = 0; k < 96; k += 19) {
    double s = 0.0;
    for (double v : values) {
      const double z = (grid[k] - v) * 2.0;
      // The grouping matters: floating-point products round differently when regrouped, and the
      // result is compared for equality. The factor 0.01 is likewise applied once after the sum,
      // not to each term.
      s += std::exp((z * -0.5) * z);
    }
    EXPECT_EQ(parallel[k], s * 0.01);  // bit for bit
  }
}

TEST(HistogramRenderers, OverlaySharesEdgesOverEverySample) {
  const std::vector<double> a = {1, 2, 3, 4};
  const std::vector<double> b = {-3, 2, 9, kInf, kNaN};
  HistogramOptions o;
  o.values = a;
  o.overlay_values = std::span<const double>(b);
  // Both samples together span -3 to 9, so the shared edges are -3, 3 and 9. The first sample
  // gives 2 and 2; the second gives 2 and 1, its infinity and NaN being skipped.
  o.bins = 2;
  o.style = HistogramStyle::Overlay;
  const std::string page = histogram_render_overlay(o);
  EXPECT_EQ(matches(page, R"re(data-kv-Range="([^"]*)")re"),
            (std::vector<std::string>{"-3.00\u20133.00", "3.00\u20139.00", "-3.00\u20133.00", "3.00\u20139.00"}));
  EXPECT_EQ(matches(page, R"re(data-kv-Count="(\d+)")re"), (std::vector<std::string>{"2", "2", "2", "1"}));
  // Label series: one per group, indices s * n + b, empty bins left out.
  const std::vector<double> v = {1, 2, 3};
  const std::vector<std::string> labels = {"a", "b", "a"};
  HistogramOptions g;
  g.values = v;
  g.group_labels = labels;
  g.bins = 2;
  const std::string grouped = histogram_render_overlay(g);
  // With 2 bins the edges are 1, 2 and 3. Group a fills indices 0 and 1; b has only the value 2,
  // in bin 1, so its index is 1 * 2 + 1 = 3 and index 2 is missing.
  EXPECT_EQ(matches(grouped, R"re(<rect data-idx="(\d+)")re"), (std::vector<std::string>{"0", "1", "3"}));
  EXPECT_EQ(matches(grouped, R"re(data-lbl="(\w)")re"), (std::vector<std::string>{"a", "a", "b"}));
  // An infinite first-sample value still gives no page.
  const std::vector<double> bad = {1, kInf};
  o.values = bad;
  EXPECT_EQ(histogram_render_overlay(o), "");
}

TEST(HistogramRenderers, StackedCountsPerGroupAndBin) {
  const std::vector<double> v = {1, 2, 3, 4, 4, kNaN};
  const std::vector<std::string> labels = {"b", "a", "b", "a<", "b"};
  HistogramOptions o;
  o.values = v;
  o.group_labels = labels;
  // The range 1 to 4 splits at 2.5: the first bin holds one b and one a, the second two of b and
  // one of "a<". The sixth value has no label.
  o.bins = 2;
  const std::string page = histogram_render_stacked(o);
  // Bin 0: b then a; bin 1: b, "a<", b... groups in first-appearance order.
  EXPECT_EQ(matches(page, R"re(<rect data-idx="\d+" data-series="(\d+)")re"),
            (std::vector<std::string>{"0", "1", "0", "2"}));
  EXPECT_EQ(matches(page, R"re(data-kv-Count="(\d+)")re"), (std::vector<std::string>{"1", "1", "2", "1"}));
  EXPECT_NE(page.find(R"re(data-lbl="a&lt;")re"), std::string::npos);
  // The unlabelled NaN forms a group (a legend row left empty) but no segment.
  EXPECT_EQ(matches(page, R"re(<g data-legend="1" data-series="(\d+)")re"), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(HistogramCommon, NumberForms) {
  // Counts too large for a signed 32-bit integer stop at its maximum instead of wrapping.
  EXPECT_EQ(histogram_count_i32(uint64_t{1} << 40), 2147483647);
  EXPECT_EQ(histogram_count_i32(7), 7);
  // The argument is a byte of opacity: 204 / 255 = 0.80.
  EXPECT_EQ(histogram_opacity_text(204), "0.80");
  // A bar keeps at least one pixel even when the second argument exceeds its width, and a negative
  // one does not widen it: 100 stays 100, not 104.
  EXPECT_EQ(histogram_bar_width(2.5, 5), 1);
  EXPECT_EQ(histogram_bar_width(100.0, -4), 100);
  char buf[64];
  // The return value is the length written, which bounds the string. A small negative number keeps
  // its sign after rounding, hence "-0.00".
  EXPECT_EQ(std::string(buf, put_bin_range(buf, -0.001, 2.5)), "-0.00\u20132.50");
}
