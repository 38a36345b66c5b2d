#include "ml/linalg/working_columns.hpp"

#include "ml/linalg/column_scales.hpp"
#include "ml/linalg/parallel.hpp"

#include <cmath>

namespace zq::ml::linalg {

namespace {
constexpr std::size_t kSerialCells = 100000;
constexpr std::size_t kBlock = 2048;
}  // namespace

WorkingColumns::WorkingColumns(const TwoPartRows& x, bool centred, double ridge, bool copy, std::size_t sample)
    : n(x.n_rows), p(x.n_cols) {
  ColumnScales cs;
  const bool sampled = sample > 0 && n > sample;
  if (sampled) {
    // Evenly spaced rows: a shift and a scale only steer the path, so
    // estimates serve; a column that looks constant there is left as it is.
    const std::size_t stride = n / sample;
    std::vector<double> picked;
    picked.reserve(sample * p);
    for (std::size_t i = 0; i < sample; ++i) {
      const double* row = x.row(i * stride);
      picked.insert(picked.end(), row, row + p);
    }
    cs = column_scales(MatrixView{picked.data(), sample, p}, centred);
  } else {
    cs = column_scales(x, centred);
  }
  mean = std::move(cs.mean);
  scale.resize(p);
  multiplier.resize(p);
  identity = true;
  for (std::size_t j = 0; j < p; ++j) {
    if (sampled && cs.constant[j]) {  // not known to be constant: left as it is
      mean[j] = 0.0;
      scale[j] = multiplier[j] = 1.0;
      continue;
    }
    const double sd = cs.constant[j] ? 0.0 : cs.scale[j];
    // A power of two, so that a column already in its units is used as it
    // is (and scaling it is exact); within a factor of two of the target.
    double sj = std::exp2(std::round(std::log2(1.0 / std::sqrt(sd * sd + ridge))));
    if (!(sj > 0.0) || !std::isfinite(sj)) sj = 1.0;
    scale[j] = sj;
    multiplier[j] = cs.constant[j] ? 0.0 : sj;
    // An offset within the spread leaves the curvatures as they are: such a
    // column is not shifted (no shift and any shift are equally exact).
    if (!cs.constant[j] && !(std::fabs(mean[j]) > sd)) mean[j] = 0.0;
    identity = identity && mean[j] == 0.0 && multiplier[j] == 1.0;
  }
  if (!copy || identity) return;
  values.resize(n * p);
  auto fill = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) working_row(x.row(i), values.data() + i * p);
  };
  if (n * p < kSerialCells)
    fill(0, n);
  else
    for_blocks(n, kBlock, [&](std::size_t, std::size_t begin, std::size_t end) { fill(begin, end); });
}

std::vector<double> WorkingColumns::to_raw(std::span<const double> v, std::size_t blocks, std::size_t stride) const {
  std::vector<double> w(v.begin(), v.end());
  for (std::size_t k = 0; k < blocks; ++k) {
    double shift = 0.0;
    for (std::size_t j = 0; j < p; ++j) {
      w[k * stride + j] = v[k * stride + j] * scale[j];
      shift += w[k * stride + j] * mean[j];
    }
    if (stride > p) w[k * stride + p] = v[k * stride + p] - shift;
  }
  return w;
}

std::vector<double> WorkingColumns::from_raw(std::span<const double> w, std::size_t blocks, std::size_t stride) const {
  std::vector<double> v(w.begin(), w.end());
  for (std::size_t k = 0; k < blocks; ++k) {
    double shift = 0.0;
    for (std::size_t j = 0; j < p; ++j) {
      v[k * stride + j] = w[k * stride + j] / scale[j];
      shift += w[k * stride + j] * mean[j];
    }
    if (stride > p) v[k * stride + p] = w[k * stride + p] + shift;
  }
  return v;
}

}  // namespace zq::ml::linalg
