// The fold splitters and the train/test split, on their known vectors.
#include <gtest/gtest.h>

#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cmath>

namespace zq::ml::model_selection {
namespace {

using V = std::vector<uint64_t>;

// The first value is the one standard splitmix64 gives for seed 0, but the second is not the
// standard's second. The generator changes s in place, so each draw depends on what the one before
// left there, and a step that only advanced a counter would fail on the second line.
TEST(Splitmix, CarriesTheMixedValueAsState) {
  uint64_t s = 0;
  EXPECT_EQ(splitmix_draw(s), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(splitmix_draw(s), 0xA706DD2F4D197E6FULL);
}

// Exact orders are pinned, not just the set of indices, since a seed must give the same
// permutation again. Lengths 0 and 1 have one possible answer whatever the seed.
TEST(Shuffle, KnownPermutations) {
  EXPECT_EQ(shuffle_indices_seeded(5, 0), (V{1, 2, 4, 3, 0}));
  EXPECT_EQ(shuffle_indices_seeded(5, 42), (V{4, 1, 2, 0, 3}));
  EXPECT_EQ(shuffle_indices_seeded(10, 42), (V{8, 4, 1, 9, 0, 7, 2, 6, 5, 3}));
  EXPECT_EQ(shuffle_indices_seeded(0, 1), V{});
  EXPECT_EQ(shuffle_indices_seeded(1, 1), V{0});
}

// Ten rows in three folds give sizes 3, 3 and 4, so the remainder goes to the last fold. The
// training rows are the other folds' test rows in fold order: fold 0 trains on 8, 9, 2 and then 7,
// 1, 0, 5.
TEST(KFold, KnownFoldsAndLimits) {
  auto f = kfold_split_indices(10, 3, 0);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].test, (V{6, 3, 4}));
  EXPECT_EQ(f[1].test, (V{8, 9, 2}));
  EXPECT_EQ(f[2].test, (V{7, 1, 0, 5}));
  EXPECT_EQ(f[0].train, (V{8, 9, 2, 7, 1, 0, 5}));
  // Every fold holds test and training rows, also with as many folds as rows.
  for (const FoldIndices& fold : kfold_split_indices(3, 3, 0)) EXPECT_TRUE(fold.test.size() == 1 && fold.train.size() == 2);
}

TEST(KFold, RefusesCountsThatLeaveAFoldEmpty) {
  struct Case {
    uint64_t n, k;
    const char* says;
  };
  for (const Case& c : {Case{4, 0, "n_splits must be at least 2"}, Case{4, 1, "n_splits must be at least 2"},
                        Case{3, 5, "more folds than there are rows (3)"}, Case{0, 5, "more folds than there are rows (0)"}}) {
    try {
      kfold_split_indices(c.n, c.k, 0);
      // Reached only when the split returns instead of throwing. An exception of another type
      // passes the handler and fails the test as well.
      ADD_FAILURE() << c.n << " rows, " << c.k << " folds";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Rows 0 to 2 are class 0 and rows 3 and 4 class 1. Class 0 gives two rows to the first fold and
// one to the second, and class 1 gives one to each.
TEST(StratifiedKFold, DealsShuffledClasses) {
  const std::vector<int32_t> labels{0, 0, 0, 1, 1};
  auto f = stratified_kfold_split_indices(labels, 2, 0);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].test, (V{0, 1, 3}));
  EXPECT_EQ(f[0].train, (V{2, 4}));
  EXPECT_EQ(f[1].test, (V{2, 4}));
  EXPECT_EQ(f[1].train, (V{0, 1, 3}));
  EXPECT_THROW(stratified_kfold_split_indices({}, 0, 0), InputError);
  EXPECT_THROW(stratified_kfold_split_indices(labels, 0, 0), InputError);
  // The largest class has three members: three folds each hold one of them,
  // a fourth would hold no row.
  for (const FoldIndices& fold : stratified_kfold_split_indices(labels, 3, 0)) EXPECT_FALSE(fold.test.empty());
  // The last argument is the name the message uses for the fold count, so the text reads "cv = 4".
  try {
    stratified_kfold_split_indices(labels, 4, 0, "cv");
    ADD_FAILURE() << "four folds of a largest class of three";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("cv = 4 asks for more stratified folds than the largest class has members (3)"),
              std::string::npos)
        << e.what();
  }
}

// Larger groups are placed first, each in the fold with the fewest rows. In a, group 7 puts three
// rows in fold 0, then groups 3 and 9 fill fold 1 with two and one.
TEST(GroupKFold, KeepsGroupsWholeAndBalances) {
  const std::vector<int32_t> a{7, 7, 7, 3, 3, 9};
  auto f = group_kfold_split_indices(a, 2);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].test, (V{0, 1, 2}));
  EXPECT_EQ(f[1].test, (V{3, 4, 5}));
  EXPECT_EQ(f[1].train, (V{0, 1, 2}));
  const std::vector<int32_t> b{5, 5, 1, 1, 2};
  auto g = group_kfold_split_indices(b, 5);
  // Five folds are asked for but only three groups exist, so three come back. Groups 1 and 5 both
  // have two rows, and the lower label goes first.
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].test, (V{2, 3}));
  EXPECT_EQ(g[1].test, (V{0, 1}));
  EXPECT_EQ(g[2].test, (V{4}));
  // One group (or none) leaves no fold with training rows; one fold none with test rows.
  EXPECT_THROW(group_kfold_split_indices({}, 3), InputError);
  EXPECT_THROW(group_kfold_split_indices(std::vector<int32_t>{4, 4, 4}, 3), InputError);
  EXPECT_THROW(group_kfold_split_indices(a, 1), InputError);
}

// Five rows halved give three for training. Sizes 0.0 and 1.0 still leave a row on both sides when
// there are two, a single row goes to the test side, and NaN leaves one training row.
TEST(TrainTestSplit, TrainingSizes) {
  struct Case {
    uint64_t rows;
    double test_size;
    size_t n_train;
  } cases[] = {{10, 0.2, 8}, {5, 0.5, 3}, {2, 0.0, 1}, {2, 1.0, 1}, {1, 0.2, 0}, {4, std::nan(""), 1}};
  for (const Case& c : cases) {
    std::vector<double> x(c.rows * 2), y(c.rows);
    // The first column repeats the target, so a row separated from its target shows up in the loop
    // below.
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

// Each cell holds its own flat index, so a value read from a wrong row or column cannot match by
// chance. These whole numbers and halves are exact in a double, which allows plain equality.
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
