// Word clouds: the style and shape words, the selection's sizes and order,
// the width estimate, the shapes and the image mask, and the spiral placer
// against a plain build of it (every candidate tried against every placed box).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "plot/statistical/wordcloud/common/mask.hpp"
#include "plot/statistical/wordcloud/common/placement.hpp"
#include "plot/statistical/wordcloud/common/selection.hpp"
#include "plot/statistical/wordcloud/neuron.hpp"
#include "plot/statistical/wordcloud/options.hpp"
#include "support/best_of.hpp"

using namespace zq::plot;

namespace {

// The placement as first described: the spiral's sines and cosines computed
// at every step and a linear scan over the placed boxes, under the same rank
// rule.
struct LinearBoxes {
  double W, H, T;
  const BoxFitTest& fit;
  std::vector<PlacedWord> boxes;

  bool find(double w, double h, double& px, double& py) const {
    const double cx = W / 2, cy = T + (H - T) / 2, rx = W / 2 - 6, ry = (H - T) / 2 - 6;
    double rho = 0, theta = 0;
    for (;;) {
      const double x = cx + rho * std::cos(theta) - w / 2, y = cy + 0.65 * rho * std::sin(theta) - h / 2;
      if (x >= 2 && x + w <= W - 2 && y >= T && y + h <= H - 2 && fit(x, y, w, h, cx, cy, rx, ry)) {
        bool hit = false;
        for (const PlacedWord& q : boxes)
          if (x + w > q.x && x < q.x + q.width && y + h > q.y && y < q.y + q.height) {
            hit = true;
            break;
          }
        if (!hit) {
          px = x;
          py = y;
          return true;
        }
      }
      rho += 0.050929581789406514;
      theta += 0.32;
      if (rho > std::max(W, H) / 1.6) return false;
    }
  }
  void add(double x, double y, double w, double h) { boxes.push_back({x, y, w, h, 0, 0}); }
};

std::vector<PlacedWord> place_linear(const std::vector<std::string>& words, const std::vector<double>& sizes,
                                     double W, double H, double T, const BoxFitTest& fit) {
  LinearBoxes boxes{W, H, T, fit, {}};
  return wordcloud_place_in_rank_order(words, sizes, W, H, T, boxes);
}

struct Cloud {
  std::vector<std::string> words;
  std::vector<double> sizes;
};

Cloud random_cloud(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  Cloud c;
  for (size_t i = 0; i < n; ++i) {
    std::string w;
    const size_t len = 2 + rng() % 9;
    for (size_t j = 0; j < len; ++j) w.push_back(static_cast<char>((rng() % 5 == 0 ? 'A' : 'a') + rng() % 26));
    c.words.push_back(w);
    c.sizes.push_back(72.0 - 60.0 * static_cast<double>(i) / static_cast<double>(n));
  }
  return c;
}

BoxFitTest shape_fit(MaskShape shape) {
  return [shape](double x, double y, double w, double h, double cx, double cy, double rx, double ry) {
    return wordcloud_shape_box_fits(shape, x, y, w, h, cx, cy, rx, ry);
  };
}

bool same(const std::vector<PlacedWord>& a, const std::vector<PlacedWord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].index != b[i].index) return false;
  return true;
}

WordcloudOptions with_weights(const std::vector<std::string>& words, const std::vector<double>& weights) {
  WordcloudOptions o;
  o.words = words;
  o.weights = weights;
  return o;
}

}  // namespace

TEST(WordcloudWords, VariantAndShapeTables) {
  using V = WordcloudVariant;
  const struct {
    const char* word;
    V variant;
  } variants[] = {{"basic", V::Basic},  {"", V::Basic},          {"Basic", V::Basic},       {"Image", V::Basic},
                  {"rect", V::Basic},   {"spiral", V::Basic},    {" mask", V::Basic},       {"mask", V::Image},
                  {"silhouette", V::Image}, {"label_map", V::Datamap}, {"network", V::Graph}, {"bubble", V::Pack},
                  {"force_directed", V::Context}, {"infranodus", V::Context}, {"network_glow", V::Neuron},
                  {"brain", V::Neuron}};
  for (const auto& c : variants) EXPECT_EQ(wordcloud_parse_variant(c.word), c.variant) << c.word;
  using S = MaskShape;
  const struct {
    const char* word;
    S shape;
  } shapes[] = {{"rect", S::Rect},      {"", S::Rect},           {"Love", S::Rect},       {"love", S::Heart},
                {"cardioid", S::Heart}, {"tweet", S::Bird},      {"circle", S::Disk},     {"sunglasses", S::Glasses},
                {"rhombus", S::Diamond}, {"celestial", S::Star}, {"spiral", S::Rect}};
  for (const auto& c : shapes) EXPECT_EQ(wordcloud_parse_mask_shape(c.word), c.shape) << c.word;
}

TEST(WordcloudWords, SelectionSizesAndOrder) {
  const std::vector<std::string> abc = {"a", "b", "c"};
  const struct {
    std::vector<double> weights;
    double min_font, max_font;
    std::vector<double> sizes;  // in drawing order
    std::vector<size_t> order;
  } cases[] = {
      {{0.2, 0.5, 0.9}, 12, 72, {54, 30, 12}, {2, 1, 0}},
      {{-5, -1}, 12, 72, {60, 12}, {1, 0}},
      {{3, 3, 3}, 12, 72, {12, 12, 12}, {0, 1, 2}},
      // Inverted fonts: the lightest word is drawn first.
      {{1, 5, 9}, 72, 12, {72, 42, 12}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    WordcloudOptions o = with_weights(abc, c.weights);
    o.min_font = c.min_font;
    o.max_font = c.max_font;
    const auto s = wordcloud_select_words(o);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->sizes.size(), c.sizes.size());
    for (size_t k = 0; k < c.sizes.size(); ++k) EXPECT_NEAR(s->sizes[k], c.sizes[k], 1e-9);
    EXPECT_EQ(s->order, c.order);
  }
  EXPECT_FALSE(wordcloud_select_words(with_weights(abc, {})));
  EXPECT_FALSE(wordcloud_select_words(with_weights({}, {1.0})));

  // A sort word reorders before sizing; `input` goes back to the caller's lists.
  const std::vector<std::string> words = {"x", "y", "z"};
  const std::vector<double> weights = {1, 3, 2, 100};
  WordcloudOptions o = with_weights(words, weights);
  o.sort_order = "alpha_desc";
  auto s = wordcloud_select_words(o);
  EXPECT_EQ(s->words, (std::vector<std::string>{"y", "z", "x"}));
  EXPECT_EQ(s->order, (std::vector<size_t>{1, 0, 2}));  // positions in z, y, x
  EXPECT_EQ(s->input, (std::vector<size_t>{1, 2, 0}));
  EXPECT_EQ(s->total_weight, 6.0);  // cut to three
  o.sort_order = "none";
  s = wordcloud_select_words(o);
  EXPECT_EQ(s->total_weight, 106.0);  // the extra weight counts
  EXPECT_EQ(s->sizes[0], 12 + 2.0 / 99 * 60);
}

TEST(WordcloudWords, WidthEstimate) {
  EXPECT_NEAR(wordcloud_word_width("Hello World", 20), 130.8, 1e-9);
  EXPECT_EQ(wordcloud_word_width("", 50), 8);
  EXPECT_NEAR(wordcloud_word_width("\xc3\x89\xce\xa9\xd0\x90", 10), 8 + 3 * 7.2, 1e-9);  // É Ω А
  EXPECT_NEAR(wordcloud_word_width("\xc3\xa9\xe4\xb8\xad", 10), 8 + 5.5 + 10, 1e-9);      // é, and 中 one em wide
}

TEST(WordcloudMask, Shapes) {
  using S = MaskShape;
  const struct {
    S shape;
    double u, v;
    bool inside;
  } cases[] = {
      {S::Rect, 1, -1, true},       {S::Rect, 1.01, 0, false},   {S::Disk, 0.7, 0.7, true},
      {S::Disk, 0.71, 0.71, false}, {S::Heart, 0, 1, true},      {S::Heart, 0.5, 0.9, false},
      {S::Heart, 0, -0.9, true},    {S::Star, 0, 0, true},       {S::Star, 0, -0.99, true},
      {S::Star, 0.35, -0.49, false}, {S::Bird, 0.1, -0.8, true},  {S::Bird, -0.9, -0.9, false},
      {S::Glasses, 0.5, 0, true},   {S::Glasses, 0, 0.04, true}, {S::Glasses, 0, 0.2, false},
      {S::Diamond, 0.5, 0.5, true}, {S::Diamond, 0.6, 0.5, false}, {S::Rect, NAN, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wordcloud_mask_contains(c.shape, c.u, c.v), c.inside) << int(c.shape) << " " << c.u << "," << c.v;
}

TEST(WordcloudMask, ImageMask) {
  // Band centre (100, 100), half extents 100: the band spans 0..200.
  const std::vector<int32_t> mask = {1, 0, 1, 1};  // the upper right quarter is outside
  auto fits = [&](double x, double y, double w, double h) {
    return wordcloud_image_box_fits(mask, 2, 2, x, y, w, h, 100, 100, 100, 100);
  };
  EXPECT_TRUE(fits(10, 10, 20, 20));
  EXPECT_TRUE(fits(10, 110, 180, 80));
  EXPECT_FALSE(fits(160, 10, 20, 20));
  EXPECT_FALSE(fits(90, 10, 60, 20));   // top-right corner in the quarter
  EXPECT_FALSE(fits(-10, 10, 20, 20));  // outside the band
  // No usable mask: every box fits.
  EXPECT_TRUE(wordcloud_image_box_fits({}, 2, 2, 160, 10, 20, 20, 100, 100, 100, 100));
  EXPECT_TRUE(wordcloud_image_box_fits(mask, 0, 2, 160, 10, 20, 20, 100, 100, 100, 100));
  // A huge declared size over one entry: rows past the list count as outside,
  // and nothing before or past the list is read.
  const std::vector<int32_t> one = {1};
  EXPECT_FALSE(wordcloud_image_box_fits(one, 100000, 100000, 90, 90, 20, 20, 100, 100, 100, 100));
  EXPECT_TRUE(wordcloud_image_box_fits(one, 100000, 100000, 0, 0, 0, 0, 100, 100, 100, 100));
}

TEST(WordcloudPlacement, SameAsLinearScan) {
  const struct {
    size_t n;
    double W, H, T;
    MaskShape shape;
  } cases[] = {{60, 900, 500, 38, MaskShape::Rect},  {150, 900, 500, 8, MaskShape::Heart},
               {120, 600, 600, 8, MaskShape::Star},  {80, 900, 500, 38, MaskShape::Bird},
               {40, 300, 200, 8, MaskShape::Disk}};
  for (const auto& c : cases) {
    const Cloud cloud = random_cloud(c.n, c.n);
    const BoxFitTest fit = shape_fit(c.shape);
    const auto grid = wordcloud_place_words(cloud.words, cloud.sizes, c.W, c.H, c.T, fit);
    EXPECT_TRUE(same(grid, place_linear(cloud.words, cloud.sizes, c.W, c.H, c.T, fit))) << c.n;
    EXPECT_GT(grid.size(), c.n / 10);
  }
}

TEST(WordcloudPlacement, BoundsAndFallback) {
  // With the rect shape every box stays 6 px inside the band.
  const Cloud cloud = random_cloud(200, 3);
  const auto placed_rect = wordcloud_place_words(cloud.words, cloud.sizes, 900, 500, 38, shape_fit(MaskShape::Rect));
  for (const PlacedWord& p : placed_rect) {
    EXPECT_GE(p.x, 6 - 1e-9);
    EXPECT_LE(p.x + p.width, 894 + 1e-9);
    EXPECT_GE(p.y, 44 - 1e-9);
    EXPECT_LE(p.y + p.height, 494 + 1e-9);
  }
  // A first word wider than the chart sits at the centre start; later words
  // that find no place are left out.
  const std::vector<std::string> words = {std::string(200, 'W'), std::string(200, 'W')};
  const std::vector<double> sizes = {20, 20};
  const auto placed = wordcloud_place_words(words, sizes, 900, 500, 8, shape_fit(MaskShape::Rect));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].x, 450 - placed[0].width / 2);
  // A later word too wide for the band even at the smallest size is passed
  // over; the words after it are still placed.
  const auto passed_over = wordcloud_place_words(std::vector<std::string>{"a", std::string(200, 'W'), "b"},
                                                 std::vector<double>{20, 20, 12}, 900, 500, 8,
                                                 shape_fit(MaskShape::Rect));
  ASSERT_EQ(passed_over.size(), 2u);
  EXPECT_EQ(passed_over[1].index, 2u);
  // A NaN size is placed only as the first word.
  const std::vector<double> nan_sizes = {NAN, 12};
  const auto with_nan = wordcloud_place_words(std::vector<std::string>{"a", "b"}, nan_sizes, 900, 500, 8,
                                              shape_fit(MaskShape::Rect));
  ASSERT_EQ(with_nan.size(), 2u);
  EXPECT_EQ(with_nan[1].index, 1u);
  // On a canvas whose spiral runs past the table, words that never fit end
  // their walk at the table's end: left out after a bounded walk, the first
  // at the centre as ever.
  const std::vector<double> huge_sizes = {3e8, 3e8, 3e8};
  const auto huge = wordcloud_place_words(std::vector<std::string>{"a", "b", "c"}, huge_sizes, 1e8, 1e8, 8,
                                          shape_fit(MaskShape::Rect));
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].x, 5e7 - huge[0].width / 2);
}

TEST(WordcloudNeuron, LinkOpacity) {
  EXPECT_DOUBLE_EQ(wordcloud_link_opacity(300, 900, 500), 0.22);
  EXPECT_NEAR(wordcloud_link_opacity(340, 900, 500), 0.1605, 1e-3);
  EXPECT_DOUBLE_EQ(wordcloud_link_opacity(400, 900, 500), 0.04);
  EXPECT_DOUBLE_EQ(wordcloud_link_opacity(0, 900, 500), 0.22);
}

// The placement of 100 and 1000 words on 900 x 500, by the grid and by the
// linear scan (read by bench/wordcloud_cases.py); disabled in the test run.
TEST(DISABLED_WordcloudPlacementBench, GridAndLinear) {
  for (size_t n : {size_t{100}, size_t{1000}}) {
    const Cloud cloud = random_cloud(n, 11);
    const BoxFitTest fit = shape_fit(MaskShape::Rect);
    std::vector<PlacedWord> a, b;
    const double grid =
        zq::test::best_of(3, [&] { a = wordcloud_place_words(cloud.words, cloud.sizes, 900, 500, 8, fit); });
    const double linear = zq::test::best_of(1, [&] { b = place_linear(cloud.words, cloud.sizes, 900, 500, 8, fit); });
    std::printf("wordcloud_place n=%zu placed=%zu grid_s=%.9f linear_s=%.9f same=%d\n", n, a.size(), grid, linear,
                same(a, b) ? 1 : 0);
  }
}
