/*
 * Checks classification scores, label counting, ranking curves, losses and the text report against
 * hand-computable figures. Labels are 64-bit integers and need not be 0 and 1; sorted distinct
 * labels give the order of table rows and probability columns. Bad input is reported by throwing
 * MetricInputError, and some tests also check its message. Undefined ratios, such as a class never
 * predicted, give fixed values instead of NaN.
 */
#include "ml/metrics/classification/ranking.hpp"
#include "ml/metrics/classification/report.hpp"
#include "ml/metrics/classification/scores.hpp"
#include "ml/metrics/input_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace zq::ml::metrics;
using V = std::vector<int64_t>;
using D = std::vector<double>;

namespace {
// Label 0 has 2 hits and 1 false positive: precision 2/3, recall 1, F1 0.8. Label 1 has 1 hit and
// 1 miss: precision 1, recall 0.5, F1 2/3. Both labels occur twice in the truth, so macro and
// weighted averages agree.
const V kTrue{0, 1, 1, 0};
const V kPred{0, 1, 0, 0};
constexpr AverageMode B = AverageMode::Binary, M = AverageMode::Macro, W = AverageMode::Weighted;

// std::function lets plain score functions share one table with lambdas that fix the averaging
// mode, positive label or beta.
struct ScoreCase {
  const char* name;
  std::function<double(Labels, Labels)> score;
  double expected;
};
}  // namespace

TEST(ClassificationScores, WorkedExample) {
  // Kappa has observed agreement 0.75 and chance agreement 0.5, so 0.25/0.5 gives 0.5. F-beta with
  // beta 2 is 5 x 1 x 0.5 / (4 x 1 + 0.5) = 2.5/4.5; with beta 0 it reduces to precision.
  const ScoreCase cases[] = {
      {"accuracy", accuracy_score_core, 0.75},
      {"hamming", hamming_loss_core, 0.25},
      {"zero_one", zero_one_loss_core, 0.25},
      {"balanced", balanced_accuracy_score_core, 0.75},
      {"precision weighted", [](Labels t, Labels p) { return precision_score_core(t, p, W, 0); }, 5.0 / 6.0},
      {"recall weighted", [](Labels t, Labels p) { return recall_score_core(t, p, W, 0); }, 0.75},
      {"f1 weighted", [](Labels t, Labels p) { return f1_score_core(t, p, W, 0); }, 0.7333333333333334},
      {"precision macro", [](Labels t, Labels p) { return precision_score_core(t, p, M, 0); }, 5.0 / 6.0},
      {"f1 macro", [](Labels t, Labels p) { return f1_score_core(t, p, M, 0); }, 0.7333333333333334},
      {"precision binary", [](Labels t, Labels p) { return precision_score_core(t, p, B, 1); }, 1.0},
      {"recall binary", [](Labels t, Labels p) { return recall_score_core(t, p, B, 1); }, 0.5},
      {"f1 binary", [](Labels t, Labels p) { return f1_score_core(t, p, B, 1); }, 2.0 / 3.0},
      {"fbeta 2 binary", [](Labels t, Labels p) { return fbeta_score_core(t, p, 2.0, B, 1); }, 2.5 / 4.5},
      {"fbeta 0 binary", [](Labels t, Labels p) { return fbeta_score_core(t, p, 0.0, B, 1); }, 1.0},
      {"jaccard", [](Labels t, Labels p) { return jaccard_score_core(t, p, 1); }, 0.5},
      {"kappa", cohen_kappa_score_core, 0.5},
      {"matthews", matthews_corrcoef_core, 4.0 / std::sqrt(48.0)},
  };
  for (const ScoreCase& c : cases) EXPECT_NEAR(c.score(kTrue, kPred), c.expected, 1e-12) << c.name;
}

TEST(ClassificationScores, EdgeCases) {
  const V ones{1, 1};
  // With a single label, chance agreement is 1 and kappa becomes 0/0, which is defined as 0. The
  // Matthews denominator is also zero here, while balanced accuracy still sees a recall of 1.
  EXPECT_EQ(cohen_kappa_score_core(ones, ones), 0.0);
  EXPECT_EQ(matthews_corrcoef_core(ones, ones), 0.0);
  EXPECT_EQ(balanced_accuracy_score_core(ones, ones), 1.0);
  // Label 0 has recall 0 and label 1 has recall 1/2, so the mean is 0.25.
  EXPECT_EQ(balanced_accuracy_score_core(V{0, 1, 1}, V{1, 1, 0}), 0.25);
  EXPECT_EQ(matthews_corrcoef_core(V{0, 1, 0}, V{1, 1, 1}), 0.0);
  EXPECT_EQ(cohen_kappa_score_core(V{0, 1, 2}, V{0, 1, 2}), 1.0);
  // A positive label found nowhere scores zero.
  EXPECT_EQ(precision_score_core(kTrue, kPred, B, 7), 0.0);
  // Labels are compared exactly, whatever their size.
  EXPECT_EQ(accuracy_score_core(V{int64_t{1} << 40, (int64_t{1} << 40) + 1},
                                V{(int64_t{1} << 40) + (int64_t{1} << 32), (int64_t{1} << 40) + 1}),
            0.5);
}

// Every classification score refuses labels of different lengths and no labels.
TEST(ClassificationScores, RefuseUnequalAndEmptyLabels) {
  const std::function<double(Labels, Labels)> scores[] = {
      accuracy_score_core, hamming_loss_core, zero_one_loss_core, balanced_accuracy_score_core,
      cohen_kappa_score_core, matthews_corrcoef_core,
      [](Labels t, Labels p) { return f1_score_core(t, p, W, 0); },
      [](Labels t, Labels p) { return precision_score_core(t, p, AverageMode::Micro, 0); },
      [](Labels t, Labels p) { return fbeta_score_core(t, p, 2.0, B, 1); },
      [](Labels t, Labels p) { return jaccard_score_core(t, p, 1); },
      [](Labels t, Labels p) { return static_cast<double>(confusion_matrix_core(t, p).k); },
  };
  for (size_t i = 0; i < std::size(scores); ++i) {
    // A try block is used in place of EXPECT_THROW because the message, with both lengths in
    // order, is checked too.
    try {
      scores[i](V{0, 1, 1, 0, 1}, V{0, 1, 0, 0});
      ADD_FAILURE() << "score " << i << " took 5 and 4 labels";
    } catch (const MetricInputError& e) {
      EXPECT_STREQ(e.what(), "y_true and y_pred: inconsistent numbers of samples: [5, 4]");
    }
    EXPECT_THROW(scores[i](V{}, V{}), MetricInputError) << i;
  }
}

TEST(LabelSet, CountsAndModes) {
  // The inputs have 3 and 2 entries. The third true label has no partner, so it adds to the
  // support of label 1 but not to its false negatives.
  LabelCounts c = count_labels(V{0, 1, 1}, V{1, 1});
  ASSERT_EQ(c.labels, (V{0, 1}));
  EXPECT_EQ(c.tp[1], 1u);
  EXPECT_EQ(c.fp(1), 1u);
  EXPECT_EQ(c.fn(1), 0u);
  EXPECT_EQ(c.fn(0), 1u);
  EXPECT_EQ(c.support, (std::vector<uint64_t>{1, 2}));

  // In binary mode the positive label is the largest one found, even with three labels present,
  // and 1 when there are none.
  EXPECT_EQ(average_mode_from_text("binary", V{-1, 3}, V{}).value().pos_label, 3);
  EXPECT_EQ(average_mode_from_text("binary", V{}, V{}).value().pos_label, 1);
  EXPECT_EQ(average_mode_from_text("binary", V{0, 1, 2}, V{0}).value().pos_label, 2);
  EXPECT_EQ(average_mode_from_text("macro", V{}, V{}).value().mode, AverageMode::Macro);
  EXPECT_EQ(average_mode_from_text("micro", V{}, V{}).value().mode, AverageMode::Micro);
  // Mode names must match exactly, including case.
  for (const char* refused : {"Micro", "Weighted", "", "samples"})
    EXPECT_FALSE(average_mode_from_text(refused, V{0}, V{1}).has_value()) << refused;

  // Wide label ranges take the searched index and give the same union.
  EXPECT_EQ(metric_labels_sorted_union(V{2147483647, -2147483647 - 1, 5}, V{5}),
            (V{-2147483647 - 1, 5, 2147483647}));
}

TEST(LabelSet, CountTable) {
  CountTable a = confusion_matrix_core(V{2, 0, 2}, V{0, 0, 2});
  EXPECT_EQ(a.labels, (V{0, 2}));
  // Rows are true labels and columns are predictions, stored row by row: true 2 predicted as 0
  // lands in the third cell.
  EXPECT_EQ(a.counts, (std::vector<uint64_t>{1, 0, 1, 1}));
  CountTable b = confusion_matrix_core(V{int64_t{1} << 33, 1}, V{1, 1});
  EXPECT_EQ(b.labels, (V{1, int64_t{1} << 33}));
  EXPECT_EQ(b.counts, (std::vector<uint64_t>{1, 0, 1, 0}));
  // Too many distinct labels for a k x k table is refused, not allocated.
  V many(20000);
  // Multiples of 3 make all 20,000 labels distinct, so a full table would need 400 million 8-byte
  // counts, about 3.2 GB.
  for (int32_t i = 0; i < 20000; ++i) many[static_cast<size_t>(i)] = i * 3;
  EXPECT_THROW(confusion_matrix_core(many, many), MetricInputError);
}

TEST(Ranking, Curves) {
  Curve roc = roc_curve_core(V{1, 0}, D{0.9, 0.1}, 1);
  // The curve opens with the origin twice and then has one point per threshold, so it holds two
  // more points than thresholds.
  EXPECT_EQ(roc.first, (D{0, 0, 0, 1}));
  EXPECT_EQ(roc.second, (D{0, 0, 1, 1}));
  EXPECT_EQ(roc.thresholds, (D{0.9, 0.1}));
  Curve tied = roc_curve_core(V{1, 0, 1, 0}, D{0.8, 0.8, 0.3, 0.1}, 1);
  // The tie at 0.8 moves both rates in one diagonal step to (0.5, 0.5). The area is then 0.125
  // under the diagonal plus 0.5 for the rest, giving the 0.625 below.
  EXPECT_EQ(tied.first, (D{0, 0, 0.5, 0.5, 1}));
  EXPECT_EQ(tied.second, (D{0, 0, 0.5, 1, 1}));
  EXPECT_EQ(tied.thresholds, (D{0.8, 0.3, 0.1}));
  EXPECT_EQ(roc_auc_score_core(V{1, 0, 1, 0}, D{0.8, 0.8, 0.3, 0.1}, 1), 0.625);
  EXPECT_EQ(roc_auc_score_core(V{1, 0}, D{0.9, 0.1}, 1), 1.0);
  // Without negatives the area is undefined, and 0.5 is returned.
  EXPECT_EQ(roc_auc_score_core(V{1, 1}, D{0.9, 0.1}, 1), 0.5);
  EXPECT_THROW(roc_auc_score_core(V{}, D{}, 1), MetricInputError);
  Curve degenerate = roc_curve_core(V{0, 0}, D{0.2, 0.4}, 1);
  // With no positives the curve shrinks to two points and carries no thresholds.
  EXPECT_EQ(degenerate.first, (D{0, 1}));
  EXPECT_TRUE(degenerate.thresholds.empty());

  Curve pr = precision_recall_curve_core(V{1, 0}, D{0.9, 0.1}, 1);
  // Points follow falling thresholds, and a closing point with precision 1 and recall 0 is added
  // at the end without a threshold of its own.
  EXPECT_EQ(pr.first, (D{1.0, 0.5, 1.0}));
  EXPECT_EQ(pr.second, (D{1.0, 1.0, 0.0}));
  EXPECT_EQ(average_precision_score_core(V{1, 0}, D{0.9, 0.1}, 1), 1.0);
  EXPECT_EQ(average_precision_score_core(V{0, 1}, D{0.9, 0.1}, 1), 0.5);
  Curve none = precision_recall_curve_core(V{0, 0}, D{0.9, 0.1}, 1);
  EXPECT_EQ(none.first, (D{1.0}));
  EXPECT_EQ(none.second, (D{0.0}));
  EXPECT_EQ(average_precision_score_core(V{0, 2}, D{0.9, 0.1}, 2), 0.5);
}

// Samples of one score form one threshold, whatever their order.
TEST(Ranking, TiedScoresAreOneThreshold) {
  for (const D& scores : {D{0.5, 0.5, 0.5, 0.9}, D{0.9, 0.5, 0.5, 0.5}}) {
    // The truth is rearranged along with the scores, so both passes hold the same score and label
    // pairs in a different order.
    const V truth = scores[0] == 0.9 ? V{1, 1, 0, 0} : V{0, 1, 0, 1};
    // Recall rises to 0.5 at precision 1, then to 1 at precision 0.5: 0.5 x 1 + 0.5 x 0.5 = 0.75.
    // Counting tied samples singly would make this depend on their order.
    EXPECT_EQ(average_precision_score_core(truth, scores, 1), 0.75);
    Curve pr = precision_recall_curve_core(truth, scores, 1);
    EXPECT_EQ(pr.first, (D{1.0, 0.5, 1.0}));
    EXPECT_EQ(pr.second, (D{0.5, 1.0, 0.0}));
    EXPECT_EQ(pr.thresholds, (D{0.9, 0.5}));
  }
}

TEST(Ranking, RefuseUnequalLengthsAndNonFiniteScores) {
  const double nan = std::nan("");
  const std::function<void(Labels, Values)> cores[] = {
      [](Labels t, Values s) { roc_curve_core(t, s, 1); },
      [](Labels t, Values s) { roc_auc_score_core(t, s, 1); },
      [](Labels t, Values s) { precision_recall_curve_core(t, s, 1); },
      [](Labels t, Values s) { average_precision_score_core(t, s, 1); },
  };
  for (const auto& core : cores) {
    EXPECT_THROW(core(V{1, 0, 1, 1, 1}, D{0.9, 0.1}), MetricInputError);
    try {
      // NaN has no place in an ordering by score, so it must be refused before the ranking; the
      // message names its index.
      core(V{1, 0, 1}, D{0.2, nan, 0.5});
      ADD_FAILURE() << "NaN score taken";
    } catch (const MetricInputError& e) {
      EXPECT_STREQ(e.what(), "y_score contains NaN at index 1");
    }
    EXPECT_THROW(core(V{1, 0}, D{0.2, INFINITY}), MetricInputError);
  }
}

TEST(Ranking, Losses) {
  EXPECT_NEAR(binary_log_loss_core(V{1, 0}, D{0.8, 0.3}, 1e-15), 0.2899092476264711, 1e-15);
  // A probability of 0 for the true label is raised to 1e-15, so the loss is -ln(1e-15), about
  // 34.54, instead of infinity.
  EXPECT_NEAR(binary_log_loss_core(V{1}, D{0.0}, 1e-15), 34.538776394910684, 1e-9);
  EXPECT_THROW(binary_log_loss_core(V{1}, D{1.5}, 1e-15), MetricInputError);
  EXPECT_THROW(brier_score_loss_core(V{1, 0}, D{0.8}), MetricInputError);
  // Two rows of two columns, stored row by row. The true labels get 0.9 and 0.8, so the loss is
  // -(ln 0.9 + ln 0.8)/2.
  const D proba{0.9, 0.1, 0.2, 0.8};
  EXPECT_NEAR(log_loss_core(V{0, 1}, proba, 2, 2, 1e-15), 0.164252033486018, 1e-15);
  // The sorted labels name the columns, whatever their values.
  for (const V& labels : {V{0, 2}, V{10, 20}, V{-1, 1}})
    EXPECT_NEAR(log_loss_core(labels, proba, 2, 2, 1e-15), 0.164252033486018, 1e-15);
  // One column holds the probability of the larger label.
  EXPECT_NEAR(log_loss_core(V{0, 1}, D{0.1, 0.8}, 2, 1, 1e-15), 0.164252033486018, 1e-15);
  // The refusals cover, in order: no samples, three rows for two labels, a probability above 1,
  // three distinct labels for two columns, and one distinct label for two columns.
  EXPECT_THROW(log_loss_core(V{}, D{}, 0, 0, 1e-15), MetricInputError);
  EXPECT_THROW(log_loss_core(V{0, 1}, D{0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 3, 2, 1e-15), MetricInputError);
  EXPECT_THROW(log_loss_core(V{0, 1}, D{0.9, 0.1, 0.3, 1.7}, 2, 2, 1e-15), MetricInputError);
  EXPECT_THROW(log_loss_core(V{0, 1, 2}, D{0.9, 0.1, 0.3, 0.7, 0.5, 0.5}, 3, 2, 1e-15), MetricInputError);
  EXPECT_THROW(log_loss_core(V{1, 1}, proba, 2, 2, 1e-15), MetricInputError);
  EXPECT_NEAR(brier_score_loss_core(V{1, 0}, D{0.8, 0.3}), 0.065, 1e-15);
  // The positive sample has margin 0.5 and costs 0.5; the negative one lies beyond the margin and
  // costs 0, so the mean is 0.25. Labels 0 and -1 both act as the negative class.
  EXPECT_EQ(hinge_loss_core(V{1, 0}, D{0.5, -2.0}), 0.25);
  EXPECT_EQ(hinge_loss_core(V{1, -1}, D{0.5, -2.0}), 0.25);
}

// The probability test works by arithmetic, not comparisons: the values at
// the edges of [0, 1] and just outside it, signed zeros, subnormals,
// infinities and NaN each decide it alone and in a long block.
TEST(InputChecks, ProbabilityTestAtTheEdges) {
  using L = std::numeric_limits<double>;
  const double inside[] = {0.0, -0.0, 1.0, L::denorm_min(), 0.5, std::nextafter(1.0, 0.0), L::min()};
  const double outside[] = {-L::denorm_min(), std::nextafter(1.0, 2.0), -L::min(), 1.7, -1.0, L::max(),
                            -L::max(), L::infinity(), -L::infinity(), L::quiet_NaN()};
  for (double v : inside) {
    EXPECT_TRUE(all_probabilities(&v, 1)) << v;
    D block(1001, 0.25);
    block[637] = v;
    EXPECT_TRUE(all_probabilities(block.data(), block.size())) << v;
  }
  for (double v : outside) {
    EXPECT_FALSE(all_probabilities(&v, 1)) << v;
    D block(1001, 0.25);
    // One value among 1,000 valid ones must be enough to change the answer.
    block[637] = v;
    EXPECT_FALSE(all_probabilities(block.data(), block.size())) << v;
  }
  // A fault deep in a long input is found and named.
  std::vector<int64_t> labels(5000, 0);
  // Labels alternate so that two distinct ones exist; a single label would be refused for two
  // columns, and the probability fault would not be what is tested.
  for (size_t i = 0; i < labels.size(); i += 2) labels[i] = 1;
  D proba(2 * labels.size(), 0.5);
  // Row 4321, second column, of the flat two-column table.
  proba[2 * 4321 + 1] = 1.5;
  try {
    log_loss_core(labels, proba, labels.size(), 2, 1e-15);
    ADD_FAILURE() << "a probability of 1.5 was scored";
  } catch (const MetricInputError& e) {
    EXPECT_NE(std::string(e.what()).find("1.5"), std::string::npos) << e.what();
  }
}

TEST(Report, WorkedExampleVerbatim) {
  // The accuracy row leaves precision and recall blank but keeps the column widths, so spacing is
  // part of the expected text.
  EXPECT_EQ(classification_report_text(kTrue, kPred),
            "              precision    recall  f1-score   support\n"
            "\n"
            "           0    0.6667    1.0000    0.8000        2\n"
            "           1    1.0000    0.5000    0.6667        2\n"
            "\n"
            "    accuracy                        0.7500        4\n"
            "   macro avg    0.8333    0.7500    0.7333        4\n"
            "weighted avg    0.8333    0.7500    0.7333        4\n");
}

TEST(Report, EmptyNegativeAndUnequal) {
  EXPECT_THROW(classification_report_text(V{}, V{}), MetricInputError);
  EXPECT_THROW(classification_report_text(V{}, V{1}), MetricInputError);
  EXPECT_THROW(classification_report_text(V{-1, 0, 1}, V{0, 1}), MetricInputError);
  const std::string neg = classification_report_text(V{-1, 0, 1}, V{0, 1, 1});
  // Label -1 is never predicted, so its precision would be 0/0 and is printed as zero.
  EXPECT_NE(neg.find("\n          -1    0.0000    0.0000    0.0000        1\n"), std::string::npos);
  EXPECT_NE(neg.find("    accuracy                        0.3333        3\n"), std::string::npos);
}
