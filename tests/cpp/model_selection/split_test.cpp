// The fold splitters and the train/test split, on their known vectors.
#include <gtest/gtest.h>

#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cmath>

namespace zq::ml::model_selection {
namespace {

using V = std::vector<uint64_t>;

TEST(Splitmix, CarriesTheMixedValueAsState) {
  uint64_t s = 0;
  EXPECT_EQ(splitmix_draw(s), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(splitmix_draw(s), 0xA706DD2F4D197E6FULL);
}

TEST(Shuffle, KnownPermutations) {
  EXPECT_EQ(shuffle_indices_seeded(5, 0), (V{1, 2, 4, 3, 0}));
  EXPECT_EQ(shuffle_indices_seeded(5, 42), (V{4, 1, 2, 0, 3}));
  EXPECT_EQ(shuffle_indices_seeded(10, 42), (V{8, 4, 1, 9, 0, 7, 2, 6, 5, 3}));
  EXPECT_EQ(shuffle_indices_seeded(0, 1), V{});
  EXPECT_EQ(shuffle_indices_seeded(1, 1), V{0});
}

TEST(KFold, KnownFoldsAndLimits) {
  auto f = kfold_split_indices(10, 3, 0);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].test, (V{6, 3, 4}));
  EXPECT_EQ(f[1].test, (V{8, 9, 2}));
  EXPECT_EQ(f[2].test, (V{7, 1, 0, 5}));
  EXPECT_EQ(f[0].train, (V{8, 9, 2, 7, 1, 0, 5}));
  auto many = kfold_split_indices(3, 5, 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(many[i].test.empty() && many[i].train.size() == 3);
  EXPECT_EQ(many[4].test.size(), 3u);
  EXPECT_TRUE(many[4].train.empty());
  auto none = kfold_split_indices(0, 5, 0);
  ASSERT_EQ(none.size(), 5u);
  EXPECT_TRUE(none[2].train.empty() && none[2].test.empty());
  EXPECT_THROW(kfold_split_indices(4, 0, 0), InputError);
}

TEST(StratifiedKFold, DealsShuffledClasses) {
  const std::vector<int32_t> labels{0, 0, 0, 1, 1};
  auto f = stratified_kfold_split_indices(labels, 2, 0);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].test, (V{0, 1, 3}));
  EXPECT_EQ(f[0].train, (V{2, 4}));
  EXPECT_EQ(f[1].test, (V{2, 4}));
  EXPECT_EQ(f[1].train, (V{0, 1, 3}));
  EXPECT_TRUE(stratified_kfold_split_indices({}, 0, 0).empty());
  EXPECT_THROW(stratified_kfold_split_indices(labels, 0, 0), InputError);
  auto sparse = stratified_kfold_split_indices(labels, 4, 0);
  EXPECT_TRUE(sparse[3].test.empty());
  EXPECT_EQ(sparse[3].train.size(), 5u);
}

TEST(GroupKFold, KeepsGroupsWholeAndBalances) {
  const std::vector<int32_t> a{7, 7, 7, 3, 3, 9};
  auto f = group_kfold_split_indices(a, 2);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].test, (V{0, 1, 2}));
  EXPECT_EQ(f[1].test, (V{3, 4, 5}));
  EXPECT_EQ(f[1].train, (V{0, 1, 2}));
  const std::vector<int32_t> b{5, 5, 1, 1, 2};
  auto g = group_kfold_split_indices(b, 5);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].test, (V{2, 3}));
  EXPECT_EQ(g[1].test, (V{0, 1}));
  EXPECT_EQ(g[2].test, (V{4}));
  auto empty = group_kfold_split_indices({}, 3);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_TRUE(empty[0].train.empty() && empty[0].test.empty());
}

TEST(TrainTestSplit, TrainingSizes) {
  struct Case {
    uint64_t rows;
    double test_size;
    size_t n_train;
  } cases[] = {{10, 0.2, 8}, {5, 0.5, 3}, {2, 0.0, 1}, {2, 1.0, 1}, {1, 0.2, 0}, {4, std::nan(""), 1}};
  for (const Case& c : cases) {
    std::vector<double> x(c.rows * 2), y(c.rows);
    for (uint64_t i = 0; i < c.rows; ++i) x[2 * i] = y[i] = static_cast<double>(i);
    SplitRows s = train_test_split_rows(x, c.rows, 2, y, c.test_size, 42);
    EXPECT_EQ(s.y_train.size(), c.n_train) << c.rows << " " << c.test_size;
    EXPECT_EQ(s.y_test.size(), c.rows - c.n_train);
    EXPECT_EQ(s.x_train.size(), 2 * c.n_train);
    for (size_t i = 0; i < s.y_train.size(); ++i) EXPECT_EQ(s.x_train[2 * i], s.y_train[i]);
  }
  std::vector<double> x(3), y(2);
  EXPECT_THROW(train_test_split_rows(x, 3, 1, y, 0.2, 0), InputError);
  EXPECT_THROW(train_test_split_rows({}, 0, 1, {}, 0.2, 0), InputError);
}

TEST(Gather, ParallelGatherEqualsSequentialOrder) {
  const uint64_t rows = 30000, cols = 10;
  std::vector<double> x(rows * cols), y(rows);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  for (size_t i = 0; i < rows; ++i) y[i] = static_cast<double>(i) * 0.5;
  const V idx = shuffle_indices_seeded(rows, 3);
  GatheredRows g = gather_rows_by_index(x, cols, idx, y);
  for (size_t i = 0; i < rows; i += 997) {
    EXPECT_EQ(g.rows[i * cols + 3], x[idx[i] * cols + 3]);
    EXPECT_EQ(g.targets[i], y[idx[i]]);
  }
}

}  // namespace
}  // namespace zq::ml::model_selection
