#include "ml/preprocessing/polynomial_features.hpp"

#include "core/sys/pool_threads.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zq::ml::preprocessing {

namespace {

constexpr std::size_t kParallelTransformRows = 1024;
constexpr const char* kWhat = "degree";

// C(n, k) with every partial product checked (InputError on overflow).
std::uint64_t binomial(std::uint64_t n, std::uint64_t k) {
  if (k > n) return 0;
  if (k > n - k) k = n - k;
  unsigned __int128 r = 1;
  for (std::uint64_t i = 1; i <= k; ++i) {
    r = r * (n - k + i) / i;  // exact: r * (n-k+i) is divisible by i
    if (r > UINT64_MAX) refuse_size(kWhat);
  }
  return static_cast<std::uint64_t>(r);
}

// Terms of degree d: C(n + d - 1, d) with repetition, C(n, d) without.
std::uint64_t terms_of_degree(std::uint64_t n, std::uint64_t d, bool interaction_only) {
  if (interaction_only) return binomial(n, d);
  return binomial(checked_sum(n, d - 1, kWhat), d);
}

}  // namespace

std::uint64_t polynomial_term_count(const PolynomialFeatures& p, std::uint64_t n_cols) {
  std::uint64_t total = p.include_bias ? 1 : 0;
  if (n_cols == 1 && !p.interaction_only) {
    // One term per degree: counted at once rather than degree by degree.
    total = checked_sum(total, p.degree, kWhat);
    checked_cells(total, 1, kWhat);
    return total;
  }
  // From two columns on each degree adds more terms than the one before, so
  // the memory check ends the loop early for a huge degree.
  for (std::uint64_t d = 1; d <= p.degree; ++d) {
    const std::uint64_t t = terms_of_degree(n_cols, d, p.interaction_only);
    if (t == 0) break;  // no longer sequences exist either
    total = checked_sum(total, t, kWhat);
    checked_cells(total, n_cols == 0 ? 1 : n_cols, kWhat);
  }
  return total;
}

void polynomial_features_fit(PolynomialFeatures& p, std::uint64_t n_cols) {
  const std::uint64_t count = polynomial_term_count(p, n_cols);
  std::vector<std::uint64_t> terms;
  terms.reserve(checked_cells(count, n_cols, kWhat));
  std::uint64_t n_terms = 0;
  if (p.include_bias) {
    terms.insert(terms.end(), n_cols, 0);
    ++n_terms;
  }
  std::vector<std::uint64_t> e(n_cols, 0);
  for (std::uint64_t d = 1; d <= p.degree && n_terms < count; ++d) {
    if (p.interaction_only) {
      // Increasing index sequences i1 < ... < id, the first varying slowest.
      if (d > n_cols) break;
      std::vector<std::uint64_t> idx(d);
      for (std::uint64_t k = 0; k < d; ++k) idx[k] = k;
      while (true) {
        std::fill(e.begin(), e.end(), 0);
        for (std::uint64_t c : idx) e[c] = 1;
        terms.insert(terms.end(), e.begin(), e.end());
        ++n_terms;
        std::uint64_t k = d;
        while (k > 0 && idx[k - 1] == n_cols - d + (k - 1)) --k;
        if (k == 0) break;
        ++idx[k - 1];
        for (std::uint64_t m = k; m < d; ++m) idx[m] = idx[m - 1] + 1;
      }
      continue;
    }
    if (n_cols == 0) break;
    // Non-decreasing sequences as exponent vectors: they come in decreasing
    // lexicographic order, starting from (d, 0, ..., 0).
    std::fill(e.begin(), e.end(), 0);
    e[0] = d;
    while (true) {
      terms.insert(terms.end(), e.begin(), e.end());
      ++n_terms;
      std::uint64_t j = n_cols - 1;
      while (j > 0 && e[j - 1] == 0) --j;
      if (j == 0) break;
      --j;  // the last position before the end holding a non-zero exponent
      std::uint64_t tail = 0;
      for (std::uint64_t m = j + 1; m < n_cols; ++m) {
        tail += e[m];
        e[m] = 0;
      }
      --e[j];
      e[j + 1] = tail + 1;
    }
  }
  p.width = n_cols;
  p.exponents = std::move(terms);
  p.n_terms = n_terms;
}

std::size_t polynomial_features_output_cells(const PolynomialFeatures& p, const MatrixView& x) {
  if (p.n_terms == 0 || x.n_rows == 0) return 0;
  require_feature_count(p.width, x.n_cols);
  return checked_cells(x.n_rows, p.n_terms, "the polynomial output");
}

std::vector<double> polynomial_features_transform(const PolynomialFeatures& p, const MatrixView& x) {
  return to_vector(polynomial_features_output_cells(p, x),
                   [&](std::span<double> out) { polynomial_features_transform_into(p, x, out); });
}

void polynomial_features_transform_into(const PolynomialFeatures& p, const MatrixView& x, std::span<double> out) {
  const std::size_t n = x.n_rows, t = p.n_terms, w = p.width;
  if (polynomial_features_output_cells(p, x) == 0) return;
  // Sparse (column, exponent) pairs per term, in column order.
  std::vector<std::pair<std::size_t, std::uint64_t>> pairs;
  std::vector<std::size_t> starts(t + 1, 0);
  for (std::size_t k = 0; k < t; ++k) {
    for (std::size_t c = 0; c < w; ++c)
      if (const std::uint64_t ex = p.exponents[k * w + c]; ex != 0) pairs.emplace_back(c, ex);
    starts[k + 1] = pairs.size();
  }
  auto fill_row = [&](std::size_t i) {
    const double* row = x.row(i);
    double* o = out.data() + i * t;
    for (std::size_t k = 0; k < t; ++k) {
      double v = 1.0;
      for (std::size_t q = starts[k]; q < starts[k + 1]; ++q) {
        const double base = row[pairs[q].first];
        double power = base;
        for (std::uint64_t m = 1; m < pairs[q].second; ++m) power *= base;
        v *= power;
      }
      o[k] = v;
    }
  };
  if (n < kParallelTransformRows) {
    for (std::size_t i = 0; i < n; ++i) fill_row(i);
  } else {
    ensure_pool();
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&](const tbb::blocked_range<std::size_t>& r) {
      for (std::size_t i = r.begin(); i != r.end(); ++i) fill_row(i);
    });
  }
}

std::vector<double> polynomial_features_fit_transform(PolynomialFeatures& p, const MatrixView& x) {
  polynomial_features_fit(p, x.n_cols);
  return polynomial_features_transform(p, x);
}

}  // namespace zq::ml::preprocessing
