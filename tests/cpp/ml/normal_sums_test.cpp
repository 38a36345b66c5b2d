// The normal equations' raw sums against the plain chunked loops: chunks of
// 2048 rows, four rows per step inside a chunk, chunk partials added in
// order. Wide inputs split a chunk's output rows over tasks; every element
// keeps its sums, on one thread and on many.
#include "fixtures.hpp"
#include "ml/linear/normal_equations.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <vector>

using namespace zq::ml;

namespace {

struct Sums {
  std::vector<double> a, b;
  bool operator==(const Sums&) const = default;
};

void plain_rows(const std::vector<double>& x, const std::vector<double>& y, std::size_t d, std::size_t begin,
                std::size_t end, double* a, double* b) {
  for (std::size_t i = begin; i < end; ++i)
    for (std::size_t j = 0; j < d; ++j) {
      for (std::size_t k = j; k < d; ++k) a[j * d + k] = x[i * d + k] * x[i * d + j] + a[j * d + k];
      b[j] = x[i * d + j] * y[i] + b[j];
    }
}

Sums plain_sums(const std::vector<double>& x, const std::vector<double>& y, std::size_t n, std::size_t d) {
  Sums out{std::vector<double>(d * d, 0.0), std::vector<double>(d, 0.0)};
  if (n <= 1023) {
    plain_rows(x, y, d, 0, n, out.a.data(), out.b.data());
    return out;
  }
  for (std::size_t begin = 0; begin < n; begin += 2048) {
    const std::size_t end = std::min(n, begin + 2048);
    std::vector<double> a(d * d, 0.0), b(d, 0.0);
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4)
      for (std::size_t j = 0; j < d; ++j) {
        const double* r = x.data() + i * d;
        for (std::size_t k = j; k < d; ++k)
          a[j * d + k] = (((r[k] * r[j] + r[d + k] * r[d + j]) + r[2 * d + k] * r[2 * d + j]) + r[3 * d + k] * r[3 * d + j]) +
                         a[j * d + k];
        b[j] = (((r[j] * y[i] + r[d + j] * y[i + 1]) + r[2 * d + j] * y[i + 2]) + r[3 * d + j] * y[i + 3]) + b[j];
      }
    plain_rows(x, y, d, i, end, a.data(), b.data());
    for (std::size_t j = 0; j < d; ++j) {
      for (std::size_t k = j; k < d; ++k) out.a[j * d + k] = a[j * d + k] + out.a[j * d + k];
      out.b[j] = b[j] + out.b[j];
    }
  }
  return out;
}

Sums library_sums(const std::vector<double>& x, const std::vector<double>& y, std::size_t n, std::size_t d) {
  Sums out{std::vector<double>(d * d, 0.0), std::vector<double>(d, 0.0)};
  linear::accumulate_normal_sums(linalg::MatrixView{x.data(), n, d}, y.data(), out.a.data(), out.b.data());
  return out;
}

}  // namespace

TEST(NormalSums, SameBitsAsThePlainChunkedLoops) {
  struct Shape {
    std::size_t n, d;
  };
  // Serial, one chunk, chunks with a ragged end; narrow and split widths.
  for (Shape s : {Shape{1000, 9}, Shape{1500, 130}, Shape{5003, 7}, Shape{5003, 150}, Shape{9001, 257}}) {
    SCOPED_TRACE(testing::Message() << s.n << " x " << s.d);
    const auto x = fixtures::uniform(s.n * s.d, s.n + s.d);
    const auto y = fixtures::uniform(s.n, s.d);
    const Sums want = plain_sums(x, y, s.n, s.d);
    EXPECT_TRUE(library_sums(x, y, s.n, s.d) == want);
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    EXPECT_TRUE(library_sums(x, y, s.n, s.d) == want);
  }
}
