/*
 * Pins how a sort word orders parallel lists of labels, values and extra strings.
 * sort_order_permutation exposes the index order itself, the apply functions return reordered
 * copies, and the gather functions copy elements by an index list. The cases cover unrecognised
 * words, ties, NaN, lists of unequal length and empty input.
 */
#include "plot/statistical/common/sort_order.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq::plot;
using Strings = std::vector<std::string>;
using Doubles = std::vector<double>;

// Words match with their case: "ASC" leaves the input order alone, just as "none" does. With
// "alpha_desc" the values follow their labels, so c, b, a brings 2, 1, 3.
TEST(SortOrder, ApplyTable) {
  const Strings labels = {"a", "b", "c"};
  const Doubles values = {3, 1, 2};
  struct Case {
    const char* word;
    Strings labels;
    Doubles values;
  } cases[] = {
      {"asc", {"b", "c", "a"}, {1, 2, 3}},        {"ascending", {"b", "c", "a"}, {1, 2, 3}},
      {"desc", {"a", "c", "b"}, {3, 2, 1}},       {"descending", {"a", "c", "b"}, {3, 2, 1}},
      {"none", {"a", "b", "c"}, {3, 1, 2}},       {"", {"a", "b", "c"}, {3, 1, 2}},
      {"ASC", {"a", "b", "c"}, {3, 1, 2}},        {"alpha_desc", {"c", "b", "a"}, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    SortedLabelsValues r = apply_sort_order(labels, values, c.word);
    EXPECT_EQ(r.labels, c.labels) << c.word;
    EXPECT_EQ(r.values, c.values) << c.word;
  }
}

TEST(SortOrder, LabelsCompareAsBytes) {
  const Strings labels = {"b", "B", "a", "A", "abc", "ab"};
  // Equal values leave the labels as the only thing that can decide the order.
  const Doubles values(labels.size(), 0);
  // Capitals come first because their byte codes are lower, and a prefix precedes the longer word,
  // so "ab" stands before "abc".
  EXPECT_EQ(apply_sort_order(labels, values, "alpha").labels, (Strings{"A", "B", "a", "ab", "abc", "b"}));
  EXPECT_EQ(apply_sort_order(labels, values, "alphabetical").labels, (Strings{"A", "B", "a", "ab", "abc", "b"}));
  EXPECT_EQ(apply_sort_order(labels, values, "alpha_desc").labels, (Strings{"b", "abc", "ab", "a", "B", "A"}));
  // Non-ASCII bytes sort after ASCII (unsigned comparison).
  EXPECT_EQ(apply_sort_order(Strings{"\xC3\xA9", "z"}, Doubles{0, 0}, "alpha").labels, (Strings{"z", "\xC3\xA9"}));
}

TEST(SortOrder, StableInBothDirections) {
  const Doubles v = {5, 7, 5};
  // Entries are source positions. The two 5s stay in the order 0, 2 here too, so descending is not
  // the ascending result reversed, which would be {1, 2, 0}.
  EXPECT_EQ(sort_order_permutation(3, v, {}, "desc"), (std::vector<size_t>{1, 0, 2}));
  EXPECT_EQ(sort_order_permutation(3, v, {}, "asc"), (std::vector<size_t>{0, 2, 1}));
  // Negative zero compares equal to zero, so this is a three-way tie. An order based on the sign
  // bit would move index 1 to the front.
  const Doubles z = {0.0, -0.0, 0.0};
  EXPECT_EQ(sort_order_permutation(3, z, {}, "asc"), (std::vector<size_t>{0, 1, 2}));
}

TEST(SortOrder, NanGoesLastAndOthersKeepTheirOrder) {
  const double nan = std::nan("");
  Doubles v = {3, nan, 1, nan, 2, 0};
  // The numbers 0, 1, 2, 3 sit at 5, 2, 4, 0, and the NaN positions 1 and 3 follow in input order.
  EXPECT_EQ(sort_order_permutation(v.size(), v, {}, "asc"), (std::vector<size_t>{5, 2, 4, 0, 1, 3}));
  // Only the numbers turn round when descending; NaN stays at the end.
  EXPECT_EQ(sort_order_permutation(v.size(), v, {}, "desc"), (std::vector<size_t>{0, 4, 2, 5, 1, 3}));
  // A large input with many NaN must finish and give a permutation.
  Doubles big;
  // NaN compares false with everything, so a bare less-than is not a valid ordering for std::sort
  // and its behaviour would be undefined. A third of this input is NaN to exercise that.
  for (int i = 0; i < 5000; ++i) big.push_back(i % 3 == 0 ? nan : static_cast<double>((i * 7919) % 1000));
  std::vector<size_t> p = sort_order_permutation(big.size(), big, {}, "asc");
  std::vector<bool> seen(big.size());
  // An index that the permutation dropped would leave its flag false.
  for (size_t i : p) seen[i] = true;
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
  for (size_t i = 1; i < p.size(); ++i) {
    double a = big[p[i - 1]], b = big[p[i]];
    // A neighbouring pair passes if the second is NaN or both are numbers in order, so a number
    // after a NaN fails.
    EXPECT_TRUE(std::isnan(b) || (!std::isnan(a) && a <= b)) << i;
  }
}

TEST(SortOrder, ShorterListCuts) {
  const Strings labels = {"x", "y", "z"};
  const Doubles values = {1, 2};
  // "z" has no value to sort by, so the result is cut to the two complete pairs.
  SortedLabelsValues asc = apply_sort_order(labels, values, "asc");
  EXPECT_EQ(asc.labels, (Strings{"x", "y"}));
  EXPECT_EQ(asc.values, (Doubles{1, 2}));
  SortedLabelsValues other = apply_sort_order(labels, values, "value");
  EXPECT_EQ(other.labels, (Strings{"x", "y"}));
  // Without sorting nothing is cut: the lists keep their own lengths, 3 and 2, so callers cannot
  // assume equal sizes.
  SortedLabelsValues none = apply_sort_order(labels, values, "none");
  EXPECT_EQ(none.labels.size(), 3u);
  EXPECT_EQ(none.values.size(), 2u);
  for (const char* w : {"asc", "none", "", "alpha"}) {
    SortedLabelsValues e = apply_sort_order({}, {}, w);
    EXPECT_TRUE(e.labels.empty() && e.values.empty());
  }
}

TEST(SortOrder, TwoSeriesSortsThreeListsTogether) {
  const Strings labels = {"a", "b", "c", "d"};
  const Doubles values = {4, 2, 3, 1};
  const Strings extra = {"A", "B", "C"};
  // The cut to the shortest list comes before the sort. "d" has the smallest value, 1, and would
  // lead the result if it were still in play.
  SortedTwoSeries r = apply_sort_order_two_series(labels, values, extra, "asc");
  EXPECT_EQ(r.labels, (Strings{"b", "c", "a"}));
  EXPECT_EQ(r.values, (Doubles{2, 3, 4}));
  EXPECT_EQ(r.extra, (Strings{"B", "C", "A"}));
  SortedTwoSeries whole = apply_sort_order_two_series(labels, values, extra, "");
  EXPECT_EQ(whole.labels.size(), 4u);
  EXPECT_EQ(whole.extra.size(), 3u);
}

TEST(Gathers, CopyInIndexOrder) {
  // An index list need not be a permutation: 2 appears twice and its element is copied twice.
  std::vector<size_t> idx = {2, 0, 2};
  EXPECT_EQ(gather_f64_by_index(idx, Doubles{1, 2, 3}), (Doubles{3, 1, 3}));
  EXPECT_EQ(gather_strings_by_index(idx, Strings{"a", "b", "c"}), (Strings{"c", "a", "c"}));
  std::vector<Doubles> vs = {{1}, {2, 2}, {3, 3, 3}};
  EXPECT_EQ(gather_vectors_by_index(idx, std::span<const Doubles>(vs)), (std::vector<Doubles>{{3, 3, 3}, {1}, {3, 3, 3}}));
  // A type local to the test shows that the gather works on any suitable record type. The
  // defaulted comparison is what EXPECT_EQ uses below.
  struct Named {
    std::string name;
    Doubles values;
    bool operator==(const Named&) const = default;
  };
  std::vector<Named> series = {{"p", {1}}, {"q", {2}}, {"r", {3}}};
  auto g = gather_named_series_by_index(idx, std::span<const Named>(series));
  EXPECT_EQ(g[0], series[2]);
  EXPECT_EQ(g[1], series[0]);
}

TEST(Gathers, NamesLookupFold) {
  std::unordered_map<std::string, int32_t> table = {{"red", 0}, {"blue", 1}};
  // A name absent from the table gives -1, because 0 is a valid entry, here that of "red".
  EXPECT_EQ(names_lookup_fold(Strings{"red", "blue", "teal"}, table), (std::vector<int32_t>{0, 1, -1}));
  EXPECT_EQ(names_lookup_fold(Strings{"red", "blue", "teal"}, {}), (std::vector<int32_t>{-1, -1, -1}));
}
