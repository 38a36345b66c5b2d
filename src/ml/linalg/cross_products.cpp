#include "ml/linalg/cross_products.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/blas.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/square_budget.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::linalg {

namespace {

// Rows per block: the block's centred copy stays in cache, or, for the wide
// ones the BLAS multiplies, its rank update is long enough to run at speed.
constexpr std::size_t kBlockCells = std::size_t{1} << 17;
constexpr std::size_t kWideBlockCells = std::size_t{1} << 22;
constexpr std::size_t kMinBlockRows = 256;
constexpr std::size_t kMaxBlockRows = 4096;
// Below this width the block's products are the loop below (as fast here, and
// it needs no BLAS work space per thread); from it, the BLAS's symmetric rank
// update, which tiles wide ones over the pool. From the second width on, the
// blocks are longer, for the rank updates to run at speed.
constexpr std::size_t kBlasWidth = 64;
constexpr std::size_t kLongBlockWidth = 512;
// Blocks are gathered into chunks, one task each, their partial products
// at most kPartialCells values in all.
constexpr std::size_t kMaxChunks = 64;
constexpr std::size_t kPartialCells = std::size_t{1} << 22;

// |x| up to 2^450 and spreads down to 2^-450 keep every square and every
// sum of up to 2^60 of them normal and finite.
constexpr int kRangeExponent = 450;

struct Layout {
  std::size_t block = 0, chunk = 0, chunks = 0;
};

Layout layout_of(std::size_t n, std::size_t w) {
  Layout l;
  l.block = w < kLongBlockWidth ? std::clamp(kBlockCells / std::max<std::size_t>(w, 1), kMinBlockRows, kMaxBlockRows)
                                : std::clamp(kWideBlockCells / w, kMinBlockRows, 2 * kMaxBlockRows);
  const std::size_t by_rows = std::max<std::size_t>(1, n / (4 * l.block));
  const std::size_t by_memory = std::max<std::size_t>(1, kPartialCells / std::max<std::size_t>(w * w, 1));
  l.chunks = std::min({kMaxChunks, by_rows, by_memory});
  const std::size_t per = (n + l.chunks - 1) / l.chunks;
  l.chunk = std::max(l.block, (per + l.block - 1) / l.block * l.block);
  l.chunks = block_count(n, l.chunk);
  return l;
}

// The running products of some rows; only the upper triangle of gram is kept.
// The mean is held as its offset from the origin: a mean near 1e9 would
// round away the digits that tell two blocks' means apart.
struct Partial {
  std::size_t rows = 0;
  std::vector<double> offset, gram, low, high;

  explicit Partial(std::size_t w = 0)
      : offset(w, 0.0),
        gram(w * w, 0.0),
        low(w, std::numeric_limits<double>::infinity()),
        high(w, -std::numeric_limits<double>::infinity()) {}
};

// Rows [0, w) of a w × w task split over the pool when there are many.
template <class Row>
void for_rows_of(std::size_t w, Row&& row) {
  constexpr std::size_t kSerialWidth = 256, kRowsPerTask = 32;
  if (w < kSerialWidth) {
    for (std::size_t j = 0; j < w; ++j) row(j);
    return;
  }
  for_blocks(w, kRowsPerTask, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) row(j);
  });
}

// b's rows added to a's (Chan, Golub and LeVeque's pairwise update).
void merge(Partial& a, const Partial& b, bool centred, const double* scale) {
  if (b.rows == 0) return;
  const std::size_t w = a.offset.size();
  if (a.rows == 0) {
    a = b;
    return;
  }
  const double na = static_cast<double>(a.rows), nb = static_cast<double>(b.rows), n = na + nb;
  if (centred) {
    std::vector<double> delta(w);
    for (std::size_t j = 0; j < w; ++j) delta[j] = (b.offset[j] - a.offset[j]) * scale[j];
    const double f = na / n * nb;
    for_rows_of(w, [&](std::size_t j) {
      const double dj = delta[j] * f;
      double* g = a.gram.data() + j * w;
      const double* h = b.gram.data() + j * w;
      for (std::size_t k = j; k < w; ++k) g[k] = g[k] + h[k] + dj * delta[k];
    });
    for (std::size_t j = 0; j < w; ++j) a.offset[j] += (b.offset[j] - a.offset[j]) * (nb / n);
  } else {
    for_rows_of(w, [&](std::size_t j) {
      for (std::size_t k = j; k < w; ++k) a.gram[j * w + k] += b.gram[j * w + k];
    });
  }
  for (std::size_t j = 0; j < w; ++j) {
    a.low[j] = std::min(a.low[j], b.low[j]);
    a.high[j] = std::max(a.high[j], b.high[j]);
  }
  a.rows += b.rows;
}

// g (upper triangle, w × w) += zᵀz for the r rows of z (r × w): four rows a
// step, each element's products added in row order.
[[gnu::target_clones("avx2", "default")]] void add_upper_products(const double* z, std::size_t r, std::size_t w,
                                                                   double* g) {
  std::size_t i = 0;
  for (; i + 4 <= r; i += 4) {
    const double* r0 = z + i * w;
    const double* r1 = r0 + w;
    const double* r2 = r1 + w;
    const double* r3 = r2 + w;
    for (std::size_t j = 0; j < w; ++j) {
      const double x0 = r0[j], x1 = r1[j], x2 = r2[j], x3 = r3[j];
      double* dst = g + j * w;
      for (std::size_t k = j; k < w; ++k) dst[k] = (((r0[k] * x0 + r1[k] * x1) + r2[k] * x2) + r3[k] * x3) + dst[k];
    }
  }
  for (; i < r; ++i) {
    const double* row = z + i * w;
    for (std::size_t j = 0; j < w; ++j) {
      const double xj = row[j];
      double* dst = g + j * w;
      for (std::size_t k = j; k < w; ++k) dst[k] = row[k] * xj + dst[k];
    }
  }
}

struct Source {
  const MatrixView& x;
  ExtraColumns extra;
  std::size_t w;
  bool centre;
  const double* scale;
  const double* origin;  // a value of each column (its first), which every mean is taken from

  double value(std::size_t i, std::size_t j) const {
    return j < x.n_cols ? x.values[i * x.n_cols + j] : extra.values[(j - x.n_cols) * extra.stride + i];
  }
};

// The products of rows [begin, end) as a partial of their own, in `z` (scratch
// of at least (end - begin) × w values).
void block_partial(const Source& s, std::size_t begin, std::size_t end, std::vector<double>& z, Partial& out) {
  const std::size_t r = end - begin, w = s.w, p = s.x.n_cols;
  std::fill(out.gram.begin(), out.gram.end(), 0.0);
  std::vector<double> centre(w, 0.0);  // the block's first centre
  std::fill(out.low.begin(), out.low.end(), std::numeric_limits<double>::infinity());
  std::fill(out.high.begin(), out.high.end(), -std::numeric_limits<double>::infinity());
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = s.x.row(i);
    for (std::size_t j = 0; j < p; ++j) {
      const double v = row[j];
      centre[j] += v;
      if (v < out.low[j]) out.low[j] = v;
      if (v > out.high[j]) out.high[j] = v;
    }
  }
  for (std::size_t j = p; j < w; ++j) {
    const double* col = s.extra.values + (j - p) * s.extra.stride;
    for (std::size_t i = begin; i < end; ++i) {
      const double v = col[i];
      centre[j] += v;
      if (v < out.low[j]) out.low[j] = v;
      if (v > out.high[j]) out.high[j] = v;
    }
  }
  const double inv_r = 1.0 / static_cast<double>(r);
  for (double& c : centre) c = s.centre ? c * inv_r : 0.0;
  // The centred, scaled copy; what the centring left over is summed beside.
  std::vector<double> left(w, 0.0);
  for (std::size_t i = begin; i < end; ++i) {
    double* zr = z.data() + (i - begin) * w;
    const double* row = s.x.row(i);
    for (std::size_t j = 0; j < p; ++j) zr[j] = (row[j] - centre[j]) * s.scale[j];
    for (std::size_t j = p; j < w; ++j) zr[j] = (s.value(i, j) - centre[j]) * s.scale[j];
    if (s.centre)
      for (std::size_t j = 0; j < w; ++j) left[j] += zr[j];
  }
  if (w < kBlasWidth) {
    add_upper_products(z.data(), r, w, out.gram.data());
  } else {
    blas::syrk_upper_transposed(w, r, 1.0, z.data(), w, 0.0, out.gram.data(), w);
  }
  if (s.centre) {
    // Σ (z − c)(z − c)ᵀ − r · m mᵀ, m the mean of z − c: the products about
    // the block's true mean, which is c + m (c − origin is exact for data
    // near an offset).
    for (std::size_t j = 0; j < w; ++j) {
      const double lj = left[j] * inv_r;
      for (std::size_t k = j; k < w; ++k) out.gram[j * w + k] -= lj * left[k];
      out.offset[j] = (centre[j] - s.origin[j]) + left[j] * inv_r / s.scale[j];
    }
  } else {
    std::fill(out.offset.begin(), out.offset.end(), 0.0);
  }
  out.rows = r;
}

// c's rows, means, ranges and full Gram matrix from the partial p (c's
// origin already set).
void take(CrossProducts& c, Partial&& p) {
  const std::size_t w = c.width;
  c.rows = p.rows;
  c.offset = std::move(p.offset);
  c.mean.resize(w);
  for (std::size_t j = 0; j < w; ++j) c.mean[j] = c.origin[j] + c.offset[j];
  c.low = std::move(p.low);
  c.high = std::move(p.high);
  c.gram = std::move(p.gram);
  for_rows_of(w, [&](std::size_t j) {
    for (std::size_t k = 0; k < j; ++k) c.gram[j * w + k] = c.gram[k * w + j];
  });
}

}  // namespace

CrossProducts cross_products(const MatrixView& x, ExtraColumns extra, bool centre, const std::vector<double>& scale) {
  const std::size_t n = x.n_rows, w = x.n_cols + extra.count;
  require_square_matrices(w, 4);
  std::vector<double> ones;
  if (scale.size() != w) ones.assign(w, 1.0);
  std::vector<double> origin(w, 0.0);
  if (centre && n > 0)
    for (std::size_t j = 0; j < w; ++j)
      origin[j] = j < x.n_cols ? x.values[j] : extra.values[(j - x.n_cols) * extra.stride];
  const Source src{x, extra, w, centre, scale.size() == w ? scale.data() : ones.data(), origin.data()};
  const Layout l = layout_of(n, w);
  std::vector<Partial> chunks(l.chunks);
  for_blocks(n, l.chunk, [&](std::size_t c, std::size_t begin, std::size_t end) {
    Partial acc(w), block(w);
    std::vector<double> z(std::min(l.block, end - begin) * w);
    for (std::size_t b = begin; b < end; b += l.block) {
      sys::check_interrupt();
      block_partial(src, b, std::min(end, b + l.block), z, block);
      merge(acc, block, centre, src.scale);
    }
    chunks[c] = std::move(acc);
  });
  Partial all(w);
  for (const Partial& c : chunks) merge(all, c, centre, src.scale);
  CrossProducts out;
  out.rows = n;
  out.width = w;
  out.centred = centre;
  out.scale.assign(src.scale, src.scale + w);
  out.origin = std::move(origin);
  take(out, std::move(all));
  return out;
}

namespace {

// The size of a column's values that its products square: the spread about
// the mean, or the largest magnitude when nothing is centred.
double column_range(const CrossProducts& c, std::size_t j) {
  if (!(c.low[j] <= c.high[j])) return 0.0;  // no finite value
  return c.centred ? c.high[j] - c.low[j] : std::max(std::fabs(c.low[j]), std::fabs(c.high[j]));
}

bool range_in_bounds(double range) {
  if (range == 0.0) return true;
  if (!std::isfinite(range)) return false;
  const int e = std::ilogb(range);
  return e < kRangeExponent && e > -kRangeExponent;
}

}  // namespace

double power_of_two_for(double range) {
  if (!(range > 0.0) || !std::isfinite(range)) return 1.0;
  // Below 2^-1024 (subnormal ranges) the power stops at the largest finite
  // one, 2^1023: the range then comes to at most 1/2, still exactly.
  return std::ldexp(1.0, std::min(-std::ilogb(range) - 1, std::numeric_limits<double>::max_exponent - 1));
}

bool ranges_in_bounds(const CrossProducts& c) {
  for (std::size_t j = 0; j < c.width; ++j)
    if (!range_in_bounds(column_range(c, j))) return false;
  return true;
}

std::vector<double> range_scales(const CrossProducts& c, bool uniform) {
  std::vector<double> out(c.width, 1.0);
  if (uniform) {
    double widest = 0.0;
    for (std::size_t j = 0; j < c.width; ++j) widest = std::max(widest, column_range(c, j));
    std::fill(out.begin(), out.end(), power_of_two_for(widest));
  } else {
    for (std::size_t j = 0; j < c.width; ++j) out[j] = power_of_two_for(column_range(c, j));
  }
  return out;
}

CrossProducts cross_products_in_range(const MatrixView& x, ExtraColumns extra, bool centre, bool uniform) {
  CrossProducts c = cross_products(x, extra, centre);
  if (ranges_in_bounds(c)) return c;
  return cross_products(x, extra, centre, range_scales(c, uniform));
}

void merge_cross_products(CrossProducts& a, const CrossProducts& b) {
  const std::size_t w = a.width;
  Partial pa(w), pb(w);
  pa.rows = a.rows;
  pa.offset = a.offset;
  pa.gram = a.gram;
  pa.low = a.low;
  pa.high = a.high;
  pb.rows = b.rows;
  pb.gram = b.gram;
  pb.low = b.low;
  pb.high = b.high;
  // b's means as offsets from a's origin (origins are values of the data: near
  // an offset their difference is exact).
  pb.offset.resize(w);
  for (std::size_t j = 0; j < w; ++j) pb.offset[j] = (b.origin[j] - a.origin[j]) + b.offset[j];
  merge(pa, pb, a.centred, a.scale.data());
  take(a, std::move(pa));
}

}  // namespace zq::ml::linalg
