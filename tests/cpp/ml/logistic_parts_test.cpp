// The one-pass two-class loss against the separate kernels it stands for, and
// a logistic fit on rows in two parts against the same rows in one piece:
// both bit for bit, at one thread and at eight.
#include "ml/linalg/kernels.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/logistic_two_class.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstring>
#include <random>
#include <vector>

namespace zq::ml::linear {
namespace {

using linalg::MatrixView;

// The cap lasts as long as the local limit object, so f has to finish its parallel work before it
// returns. The result comes back by value and outlives the cap.
template <class F>
auto with_threads(int n, F&& f) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, n);
  return f();
}

// Compares the stored bytes, so 0.0 and -0.0 count as different and a NaN equals an identical NaN.
// The == operator would decide both cases the other way.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  // A fatal check, because the loop below would read past the end of a shorter b. It leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same_bits(a[i], b[i])) << what << " [" << i << "]";
}

// The evaluation as the separate kernels make it: row dots, the sigmoid,
// chunk sums of 2048 rows, the transposed product.
LossGrad composed(const std::vector<double>& w, const MatrixView& x, const std::vector<double>& t, double inv_n,
                  double lambda, bool fit_intercept) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  // With an intercept w has p + 1 entries and the intercept is the last. The span hands only the
  // first p to the matrix product.
  std::vector<double> q = linalg::linalg_matvec(x, std::span<const double>(w.data(), p));
  for (std::size_t i = 0; i < n; ++i) q[i] = stable_sigmoid(fit_intercept ? q[i] + w[p] : q[i]);
  // Sums each block by itself and then adds the block totals in order. For 5000 rows the blocks
  // hold 2048, 2048 and 904 rows. These fixed cuts decide the rounding, so they must match the
  // tested loss whatever the number of threads.
  auto chunk_sum = [&](auto f) {
    double total = 0.0;
    for (std::size_t b = 0; b < n; b += 2048) {
      double s = 0.0;
      for (std::size_t i = b; i < std::min(n, b + 2048); ++i) s += f(i);
      total += s;
    }
    return total;
  };
  LossGrad out;
  out.loss = chunk_sum([&](std::size_t i) { return two_class_term(q[i], t[i]); }) * inv_n;
  // Each penalty term is added straight onto the loss, from left to right. Collecting the penalty
  // in a sum of its own would change the last bits. The intercept is left out of the penalty.
  for (std::size_t j = 0; j < p; ++j) out.loss = out.loss + (0.5 * lambda) * w[j] * w[j];
  std::vector<double> r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = q[i] - t[i];
  out.grad.assign(w.size(), 0.0);
  // Without columns there is no feature gradient to compute, and grad holds the intercept's entry
  // or nothing.
  if (p > 0) linalg::linalg_matvec_t(x, r, std::span<double>(out.grad.data(), p));
  for (std::size_t j = 0; j < p; ++j) out.grad[j] = out.grad[j] * inv_n + lambda * w[j];
  // The intercept acts like a column of ones, so its gradient is the plain sum of the residuals,
  // without a lambda term.
  if (fit_intercept) out.grad[p] = chunk_sum([&](std::size_t i) { return r[i]; }) * inv_n;
  return out;
}

// The view points into x, so a Problem must outlive the views taken from it.
struct Problem {
  std::vector<double> x, t, w;
  std::vector<std::int32_t> labels;
  std::size_t n, p;
  MatrixView view() const { return {x.data(), n, p}; }
};

Problem problem(std::size_t n, std::size_t p, int classes, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> nd;
  Problem s{{}, {}, {}, {}, n, p};
  for (std::size_t i = 0; i < n; ++i) {
    double z = 0.0;
    for (std::size_t j = 0; j < p; ++j) {
      s.x.push_back(nd(gen));
      z += s.x.back() * (j % 2 == 0 ? 1.0 : -0.5);
    }
    // The noise keeps the labels from being an exact function of the features.
    z += 0.7 * nd(gen);
    const int label = classes == 2 ? (z > 0.0) : (z < -0.5 ? 0 : z < 0.5 ? 1 : 2);
    // Turns classes 0, 1, 2 into labels 1, 4, 7, so code that uses a label directly as a class
    // position gives wrong results here.
    s.labels.push_back(label * 3 + 1);
    s.t.push_back(z > 0.0 ? 1.0 : 0.0);
  }
  // Draws p + 1 weights, the last one for the intercept; a test without an intercept drops it.
  for (std::size_t j = 0; j <= p; ++j) s.w.push_back(0.3 * nd(gen));
  return s;
}

TEST(LogisticOnePass, SameBitsAsTheSeparateKernels) {
  // Sizes around the cuts: one row, the transposed product's serial limit
  // (4095 cells) and just above, a second 2048-row block, the pooled matvec.
  const std::pair<std::size_t, std::size_t> sizes[] = {{1, 3},    {100, 3},  {1365, 3}, {1366, 3},
                                                       {2049, 2}, {5000, 1}, {40000, 5}, {10, 0}};
  for (const auto& [n, p] : sizes)
    for (bool fit_intercept : {true, false}) {
      const Problem s = problem(n, p, 2, static_cast<unsigned>(n + p));
      std::vector<double> w(s.w.begin(), s.w.begin() + static_cast<std::ptrdiff_t>(p + (fit_intercept ? 1 : 0)));
      const double inv_n = 1.0 / static_cast<double>(n), lambda = inv_n / 0.7;
      // The reference is computed once, outside the thread limit, and both thread counts are held
      // to it.
      const LossGrad want = composed(w, s.view(), s.t, inv_n, lambda, fit_intercept);
      for (int threads : {1, 8}) {
        const LossGrad got = with_threads(threads, [&] {
          return logistic_two_class_loss_grad(w, s.view(), s.t, inv_n, lambda, fit_intercept);
        });
        EXPECT_TRUE(same_bits(got.loss, want.loss)) << n << "x" << p << " threads " << threads;
        expect_same(got.grad, want.grad, "gradient");
      }
    }
}

TEST(LogisticTwoParts, FitEqualsTheRowsInOnePiece) {
  for (int classes : {2, 3})
    for (std::size_t cut : {0, 1234, 3000}) {
      const Problem s = problem(3000, 4, classes, 9);
      // The two parts in buffers of their own, as a fold's rows around its test rows.
      const std::vector<double> head(s.x.begin(), s.x.begin() + static_cast<std::ptrdiff_t>(cut * 4));
      const std::vector<double> tail(s.x.begin() + static_cast<std::ptrdiff_t>(cut * 4), s.x.end());
      const linalg::TwoPartRows parts(MatrixView{head.data(), cut, 4}, MatrixView{tail.data(), 3000 - cut, 4});
      auto fit = [&](const linalg::TwoPartRows& rows, int threads) {
        LogisticModel m;
        m.C = 0.5;
        m.max_iter = 60;
        with_threads(threads, [&] {
          logistic_fit(m, rows, s.labels);
          return 0;
        });
        return m;
      };
      // The view converts to a TwoPartRows for the call. This one fit at eight threads is the
      // reference, so the split fit at one thread tests the cut and the thread count together.
      const LogisticModel whole = fit(s.view(), 8);
      for (int threads : {1, 8}) {
        const LogisticModel split = fit(parts, threads);
        // Equal iteration counts show that the solver took the same path, not just that it ended
        // nearby.
        EXPECT_EQ(split.n_iter, whole.n_iter) << classes << " classes, cut " << cut;
        EXPECT_TRUE(same_bits(split.intercept, whole.intercept));
        expect_same(split.coef, whole.coef, "coef");
        // Has to stop the test on a mismatch, since the next line indexes both lists.
        ASSERT_EQ(split.class_coefs.size(), whole.class_coefs.size());
        for (std::size_t k = 0; k < whole.class_coefs.size(); ++k) expect_same(split.class_coefs[k], whole.class_coefs[k], "class coef");
        expect_same(split.class_intercepts, whole.class_intercepts, "class intercepts");
      }
    }
}

}  // namespace
}  // namespace zq::ml::linear
