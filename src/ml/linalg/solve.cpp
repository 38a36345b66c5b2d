#include "ml/linalg/solve.hpp"

#include "ml/linalg/gram_schmidt.hpp"
#include "ml/linalg/square_budget.hpp"

#include <cmath>
#include <stdexcept>

namespace zq::ml::linalg {

namespace {
void need(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}
}  // namespace

std::optional<std::vector<double>> cholesky_factor(std::span<const double> a, std::size_t p) {
  need(a.size() >= p * p, "matrix shorter than p * p");
  std::vector<double> l(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    double t = 0.0;
    for (std::size_t j = 0; j < i; ++j) t += l[i * p + j] * l[i * p + j];
    const double d = a[i * p + i] - t;
    if (d <= 0.0) return std::nullopt;  // a NaN d is carried on
    const double lii = std::sqrt(d);
    l[i * p + i] = lii;
    for (std::size_t f = i + 1; f < p; ++f) {
      double s = 0.0;
      for (std::size_t k = 0; k < i; ++k) s += l[f * p + k] * l[i * p + k];
      l[f * p + i] = (a[f * p + i] - s) / lii;
    }
  }
  return l;
}

std::vector<double> cholesky_substitute(std::span<const double> l, std::size_t p, std::span<const double> b) {
  need(l.size() >= p * p && b.size() >= p, "factor or right-hand side too short");
  std::vector<double> z(p), x(p);
  for (std::size_t i = 0; i < p; ++i) {
    double v = b[i];
    for (std::size_t j = 0; j < i; ++j) v -= l[i * p + j] * z[j];
    z[i] = v / l[i * p + i];
  }
  for (std::size_t r = p; r-- > 0;) {
    double v = z[r];
    for (std::size_t j = r + 1; j < p; ++j) v -= l[j * p + r] * x[j];
    x[r] = v / l[r * p + r];
  }
  return x;
}

std::optional<std::vector<double>> cholesky_solve(std::span<const double> a, std::size_t p, std::span<const double> b) {
  need(b.size() >= p, "right-hand side shorter than p");
  auto l = cholesky_factor(a, p);
  if (!l) return std::nullopt;
  return cholesky_substitute(*l, p, b);
}

QrFactors linalg_qr_mgs(const MatrixView& x) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  require_square_matrices(p, 1);
  QrFactors f;
  f.r.assign(p * p, 0.0);
  f.q.assign(x.values, x.values + n * p);
  orthonormalise_columns(f.q.data(), n, p, f.r.data());
  return f;
}

std::vector<double> upper_back_substitute(std::span<const double> r, std::size_t p, std::span<const double> c) {
  need(r.size() >= p * p && c.size() >= p, "factor or right-hand side too short");
  std::vector<double> x(p, 0.0);
  for (std::size_t i = p; i-- > 0;) {
    double v = c[i];
    for (std::size_t j = i + 1; j < p; ++j) v -= r[i * p + j] * x[j];
    const double pivot = r[i * p + i];
    x[i] = (std::fabs(pivot) > 1e-15) ? v / pivot : 0.0;
  }
  return x;
}

std::vector<double> qr_least_squares(const MatrixView& x, std::span<const double> y) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  need(y.size() >= n, "fewer targets than rows");
  const QrFactors f = linalg_qr_mgs(x);
  std::vector<double> c(p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    double s = 0.0;
    for (std::size_t j = 0; j < n; ++j) s += f.q[j * p + i] * y[j];
    c[i] = s;
  }
  return upper_back_substitute(f.r, p, c);
}

}  // namespace zq::ml::linalg
