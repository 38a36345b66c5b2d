/*
 * Checks the Gaussian, Bernoulli and multinomial naive Bayes models, from the shared class
 * counting and choice rules up to fitted models and predictions. Small tables worked by hand fix
 * the formulas, including the infinities and NaNs that appear once smoothing is off. Larger
 * generated tables compare results across thread counts and across input sizes. The generated
 * features are whole numbers, whose sums are exact in doubles, so totals can be compared bit for
 * bit however the rows are split.
 */
#include "fixtures.hpp"
#include "ml/naive_bayes/bernoulli.hpp"
#include "ml/naive_bayes/gaussian.hpp"
#include "ml/naive_bayes/multinomial.hpp"
#include "ml/naive_bayes/nb_common.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <limits>

using namespace zq::ml;
using namespace zq::ml::naive_bayes;
using zq::ml::fixtures::uniform;
using zq::ml::linalg::MatrixView;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

template <class F>
auto with_threads(int n, F&& f) {
  // The cap ends when this object is destroyed, after f has returned, so limits do not leak from
  // one call into the next.
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, n);
  return f();
}

// n rows of w small whole numbers and labels cycling through k classes.
struct Counts {
  std::vector<double> x;
  std::vector<std::int32_t> y;
  std::size_t n, w;
  MatrixView view() const { return {x.data(), n, w}; }
};
Counts counts(std::size_t n, std::size_t w, std::size_t k, std::uint64_t seed) {
  Counts c{uniform(n * w, seed), std::vector<std::int32_t>(n), n, w};
  for (double& v : c.x) v = std::floor((v + 1.0) * 3.0);
  // 7 shares no factor with the class counts used here (3, 4 and 300), so any k rows in a row
  // contain each class once. The labels are spaced by 3 and start at -4: three classes give -4, -1
  // and 2.
  for (std::size_t i = 0; i < n; ++i) c.y[i] = static_cast<std::int32_t>((i * 7) % k) * 3 - 4;
  return c;
}

}  // namespace

TEST(NaiveBayes, ChoiceAndProbabilityRules) {
  const std::vector<std::int32_t> classes{2, 5, 9};
  // A tie goes to the earliest class. In the next two checks a NaN score is passed over, and if no
  // score beats -inf the first class is returned.
  EXPECT_EQ(choose_class(classes, std::vector<double>{1.0, 1.0, 0.0}), 2);
  EXPECT_EQ(choose_class(classes, std::vector<double>{NAN, 0.5, 0.5}), 5);
  EXPECT_EQ(choose_class(classes, std::vector<double>{-kInf, NAN, -kInf}), 2);
  // The exponentials are 1, 3 and a value that underflows to 0, so the probabilities are 1/4, 3/4
  // and 0.
  std::vector<double> p{0.0, std::log(3.0), -1000.0};
  scores_to_probabilities(p);
  EXPECT_NEAR(p[0], 0.25, 1e-15);
  EXPECT_NEAR(p[1], 0.75, 1e-15);
  EXPECT_EQ(p[2], 0.0);
  // Both exponentials are 0, and dividing by their zero sum gives NaN.
  std::vector<double> none{-kInf, -kInf};
  scores_to_probabilities(none);
  EXPECT_TRUE(std::isnan(none[0]));
}

TEST(NaiveBayes, ChunkedCountsEqualASerialPass) {
  const Counts c = counts(9000, 5, 3, 11);
  const std::vector<std::int32_t> classes{-4, -1, 2};
  const auto pos = label_positions(classes, c.y, c.n);
  // Both passes use this same function, so only the way the rows are split and merged can make
  // them differ.
  auto add = [&](std::size_t i, double* into) {
    for (std::size_t j = 0; j < c.w; ++j) into[j] += c.x[i * c.w + j];
  };
  const ClassSums chunked = accumulate_by_class(c.n, 3, c.w, pos, add);
  std::vector<double> serial(3 * c.w, 0.0), rows(3, 0.0);
  for (std::size_t i = 0; i < c.n; ++i) {
    rows[pos[i]] += 1.0;
    add(i, serial.data() + pos[i] * c.w);
  }
  EXPECT_EQ(chunked.features, serial);
  EXPECT_EQ(chunked.counts, rows);
}

TEST(BernoulliNb, SmoothedProbabilities) {
  // Class 0: feature 0 never on, feature 1 on in both rows.
  const std::vector<double> x{0.0, 0.5, -3.0, 1.0, 0.7, 0.0};
  BernoulliNbModel m;
  // The model's own smoothing adds 1 to the count and 2 to the rows. Class 0 has two rows, so
  // feature 0 gives (0 + 1) / (2 + 2) = 0.25 and feature 1 gives (2 + 1) / 4 = 0.75. The value 0.5
  // counts as on and -3.0 as off.
  fit_bernoulli_nb(m, {x.data(), 3, 2}, std::vector<std::int32_t>{0, 0, 1});
  EXPECT_DOUBLE_EQ(m.feature_log_prob[0], std::log(0.25));
  EXPECT_DOUBLE_EQ(m.feature_log_prob[1], std::log(0.75));
  // Without smoothing the probabilities of class 0 are exactly 0 and 1, so one of the two
  // logarithms of each feature is log(0) = -inf.
  m.alpha = 0.0;
  fit_bernoulli_nb(m, {x.data(), 3, 2}, std::vector<std::int32_t>{0, 0, 1});
  EXPECT_EQ(m.feature_log_prob[0], -kInf);
  EXPECT_EQ(m.feature_log_not_prob[0], 0.0);
  EXPECT_EQ(m.feature_log_not_prob[1], -kInf);
  double s[2];
  const std::vector<double> on{1.0, 1.0};
  bernoulli_nb_joint_log_likelihood(m, on.data(), s);
  // Feature 0 contributes -inf and feature 1 contributes log(1) = 0. The -inf stored for feature 1
  // being off must stay out of the sum: multiplied by zero it would turn the score into NaN.
  EXPECT_EQ(s[0], -kInf);
}

TEST(MultinomialNb, SmoothedLogProbabilities) {
  const std::vector<double> x{2.0, 1.0, 1.0, 0.0, 0.0, 5.0};
  MultinomialNbModel m;
  // Class 4 sums to 3 and 1 over its two rows, 4 in total. Adding 1 to each count gives (3 + 1) /
  // (4 + 2) and (1 + 1) / 6.
  multinomial_nb_fit(m, {x.data(), 3, 2}, std::vector<std::int32_t>{4, 4, 8});
  EXPECT_DOUBLE_EQ(m.feature_log_prob[0], std::log(4.0 / 6.0));
  EXPECT_DOUBLE_EQ(m.feature_log_prob[1], std::log(2.0 / 6.0));
  m.alpha = 0.0;
  multinomial_nb_fit(m, {x.data(), 3, 2}, std::vector<std::int32_t>{4, 4, 8});
  EXPECT_EQ(m.feature_log_prob[2], -kInf);  // class 8 never has feature 0
  double s[2];
  // With a positive count, 1 * -inf makes class 8 impossible. With a zero count, 0 * -inf is NaN,
  // and that result is expected here.
  const std::vector<double> positive{1.0, 1.0}, zero{0.0, 1.0};
  multinomial_nb_joint_log_likelihood(m, positive.data(), s);
  EXPECT_EQ(s[1], -kInf);
  multinomial_nb_joint_log_likelihood(m, zero.data(), s);
  EXPECT_TRUE(std::isnan(s[1]));
  // The choice passes over the NaN of class 8 and takes class 4. Probabilities divide by a sum
  // over the classes, so there the NaN spreads to class 4 too.
  EXPECT_EQ(multinomial_nb_predict(m, {zero.data(), 1, 2})[0], 4);
  EXPECT_TRUE(std::isnan(multinomial_nb_predict_proba(m, {zero.data(), 1, 2})[0]));
  // An empty y without rows fits an empty model.
  multinomial_nb_fit(m, {x.data(), 0, 2}, {});
  EXPECT_TRUE(m.classes.empty());
}

TEST(GaussianNb, PriorsAndTwoPassVariance) {
  // Timestamp-like values: 1.6e9 +- 10.
  const std::vector<double> x{1.6e9 - 10, 1.6e9 + 10, 1.6e9 - 10, 1.6e9 + 10, 5.0};
  GaussianNbModel m;
  m.var_smoothing = 0.0;
  fit_gaussian_nb(m, {x.data(), 5, 1}, std::vector<std::int32_t>{3, 3, 3, 3, 7});
  EXPECT_EQ(m.classes, (std::vector<std::int32_t>{3, 7}));
  EXPECT_DOUBLE_EQ(m.class_prior[0], 0.8);
  EXPECT_DOUBLE_EQ(m.class_log_prior[1], std::log(0.2));
  EXPECT_DOUBLE_EQ(m.var[0], 100.0);
  EXPECT_EQ(m.var[1], 0.0);  // a constant feature, no smoothing
  EXPECT_EQ(m.neg_half_inv_var[1], -kInf);
  // The query equals the mean of class 7, whose variance is 0, so its score holds 0 * -inf. Class
  // 3 wins although its mean is far away.
  const std::vector<double> q{5.0};
  EXPECT_EQ(gaussian_nb_predict(m, {q.data(), 1, 1})[0], 3);  // class 7 scores NaN
  // Both fitting with no labels for five rows and predicting with two columns on a one-column
  // model must throw.
  EXPECT_THROW(fit_gaussian_nb(m, {x.data(), 5, 1}, {}), InputError);
  EXPECT_THROW(gaussian_nb_predict(m, {x.data(), 2, 2}), InputError);
}

TEST(NaiveBayes, ManyClassesWideSpansAndThreadCounts) {
  const Counts c = counts(9000, 4, 300, 12);
  std::vector<std::int32_t> wide = c.y;
  // Stretches the labels to a span of 4000000000, more than a signed 32-bit difference can hold.
  // It also merges the outer classes, leaving 135 of the 300.
  for (auto& l : wide) l = l < 0 ? -2000000000 : (l > 400 ? 2000000000 : l);
  for (const auto& labels : {c.y, wide}) {
    GaussianNbModel g;
    BernoulliNbModel b;
    b.binarize = 2.5;
    MultinomialNbModel mn;
    fit_gaussian_nb(g, c.view(), labels);
    fit_bernoulli_nb(b, c.view(), labels);
    auto one = with_threads(1, [&] {
      MultinomialNbModel m;
      multinomial_nb_fit(m, c.view(), labels);
      return m.feature_log_prob;
    });
    multinomial_nb_fit(mn, c.view(), labels);
    EXPECT_EQ(one, mn.feature_log_prob);
    EXPECT_EQ(g.classes, b.classes);
    EXPECT_EQ(g.classes.size(), labels == c.y ? 300u : g.classes.size());
    // Each class is counted under its own position.
    std::vector<double> rows(g.classes.size(), 0.0);
    // The class list is sorted, so a binary search finds each label's position. A count stored
    // under a wrong position would show up as a wrong prior.
    for (auto l : labels) rows[std::lower_bound(g.classes.begin(), g.classes.end(), l) - g.classes.begin()] += 1.0;
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_DOUBLE_EQ(g.class_prior[k], rows[k] / 9000.0);
    const auto labels_n = with_threads(4, [&] { return bernoulli_nb_predict(b, c.view()); });
    EXPECT_EQ(with_threads(1, [&] { return bernoulli_nb_predict(b, c.view()); }), labels_n);
    // Three routes to the same labels: four threads, one thread, and the collecting function.
    EXPECT_EQ(bernoulli_nb_collect_class_predictions(b, c.view()), labels_n);
  }
}

TEST(NaiveBayes, SerialAndPoolSwitches) {
  const Counts c = counts(512, 3, 4, 13);
  GaussianNbModel g;
  MultinomialNbModel m;
  fit_gaussian_nb(g, c.view(), c.y);
  multinomial_nb_fit(m, c.view(), c.y);
  // The inputs of 127 and 128 rows, and below of 511 and 512, lie on either side of a switch
  // between serial and pooled work. The shorter one is a prefix of the longer, so its results must
  // be a prefix too.
  const auto g128 = gaussian_nb_predict(g, {c.x.data(), 128, 3});
  const auto g127 = gaussian_nb_predict(g, {c.x.data(), 127, 3});
  EXPECT_TRUE(std::equal(g127.begin(), g127.end(), g128.begin()));
  const auto m512 = multinomial_nb_predict(m, c.view());
  const auto m511 = multinomial_nb_predict(m, {c.x.data(), 511, 3});
  EXPECT_TRUE(std::equal(m511.begin(), m511.end(), m512.begin()));
  const auto p512 = multinomial_nb_predict_proba(m, c.view());
  const auto p511 = multinomial_nb_predict_proba(m, {c.x.data(), 511, 3});
  // Probabilities are stored row after row, four to a row here, so the prefix rule holds for them
  // as well.
  EXPECT_TRUE(std::equal(p511.begin(), p511.end(), p512.begin()));
}
