// k-means fitting: seeding, one run (bounded Lloyd iterations or
// matrix-product assignment), the multi-start driver with its
// subsample-and-refine path, and mini-batch k-means.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "core/sys/interrupt.hpp"
#include "core/sys/pool_threads.hpp"
#include "ml/cluster/kmeans.hpp"
#include "ml/cluster/kmeans_chunks.hpp"
#include "ml/metrics/moments.hpp"

namespace zq::ml::cluster {

namespace {

using chunks::for_chunks;
using chunks::sum_chunks;
using kernels::dist2;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Data with fewer distinct rows than centres seeds fewer centres; the
// missing ones copy the last centre found and stay empty from then on.
void pad_centres(std::vector<double>& c, size_t k, size_t d) {
  const size_t have = d == 0 ? 0 : c.size() / d;
  if (have == 0 || have >= k) return;
  c.reserve(k * d);
  for (size_t j = have; j < k; ++j) c.insert(c.end(), c.end() - static_cast<std::ptrdiff_t>(d), c.end());
}

// The result of a run: every row labelled by its nearest final centre, as
// predict labels it (the iterations leave labels of the centres before the
// last update), and the inertia of those labels.
KMeansResult finish_run(std::span<const double> data, size_t n, size_t d, std::vector<double> c, uint64_t n_iter,
                        bool parallel) {
  KMeansResult out;
  out.labels.resize(n);
  out.inertia = kernels::kmeans_nearest_labels(data, n, d, c.data(), c.size() / d, out.labels, parallel, true);
  out.centroids = std::move(c);
  out.n_iter = n_iter;
  return out;
}

// A run left as its iterations end, for ranking starts that are refined
// afterwards: the labels of the last assignment and the inertia they came
// with.
KMeansResult unfinished_run(std::vector<int32_t> labels, std::vector<double> c, double inertia, uint64_t n_iter) {
  KMeansResult out;
  out.labels = std::move(labels);
  out.centroids = std::move(c);
  out.inertia = inertia;
  out.n_iter = n_iter;
  return out;
}

// Lloyd iterations with per-row bounds, from the given centres.
KMeansResult bounded_iterations(std::span<const double> data, size_t n, size_t d, std::vector<double> c,
                                uint64_t max_iter, bool parallel, double tol, bool finish) {
  const size_t k = c.size() / d;
  std::vector<int32_t> labels(n);
  std::vector<double> upper(n), lower(n);
  for_chunks(n, parallel, [&](size_t b, size_t e) {
    for (size_t i = b; i < e; ++i) {
      const auto r = kernels::kmeans_nearest_two(data.data() + i * d, c.data(), k, d);
      labels[i] = static_cast<int32_t>(r.label);
      upper[i] = r.nearest;
      lower[i] = r.second;
    }
  });
  std::vector<double> shifts(k), half(k);
  uint64_t updates = 0;
  sys::InterruptEvery interrupts;
  for (uint64_t it = 0; it < max_iter; ++it) {
    ++updates;
    interrupts.add(static_cast<uint64_t>(n) * d + k * k * d);
    std::vector<double> next = kernels::kmeans_update_centroids(data, n, d, k, labels, c, parallel);
    double delta = 0.0, shift_sq = 0.0;
    for (size_t j = 0; j < k; ++j) {
      shifts[j] = std::sqrt(dist2(next.data() + j * d, c.data() + j * d, d));
      if (shifts[j] > delta) delta = shifts[j];
      shift_sq += shifts[j] * shifts[j];
    }
    c = std::move(next);
    if (delta == 0.0) break;
    if (shift_sq <= tol) break;
    kernels::kmeans_update_bounds(labels, upper, lower, shifts, delta, parallel);
    for (size_t j = 0; j < k; ++j) {
      double m = std::numeric_limits<double>::infinity();
      for (size_t q = 0; q < k; ++q) {
        if (q == j) continue;
        const double v = std::sqrt(dist2(c.data() + j * d, c.data() + q * d, d));
        if (v < m) m = v;
      }
      half[j] = 0.5 * m;
    }
    for_chunks(n, parallel, [&](size_t b, size_t e) {
      for (size_t i = b; i < e; ++i) {
        const size_t a = static_cast<size_t>(labels[i]);
        const double m = std::isnan(half[a]) ? lower[i] : std::max(half[a], lower[i]);
        if (upper[i] <= m) continue;
        const double* row = data.data() + i * d;
        const double exact = std::sqrt(dist2(row, c.data() + a * d, d));
        upper[i] = exact;
        if (exact <= m) continue;
        const auto r = kernels::kmeans_nearest_resume(row, c.data(), k, d, static_cast<uint32_t>(a), exact);
        labels[i] = static_cast<int32_t>(r.label);
        upper[i] = r.nearest;
        lower[i] = r.second;
      }
    });
  }
  if (finish) return finish_run(data, n, d, std::move(c), updates, parallel);
  const double inertia = sum_chunks(n, parallel, [&](size_t b, size_t e) {
    double s = 0.0;
    for (size_t i = b; i < e; ++i) s += dist2(data.data() + i * d, c.data() + static_cast<size_t>(labels[i]) * d, d);
    return s;
  });
  return unfinished_run(std::move(labels), std::move(c), inertia, updates);
}

// Assignment by matrix products for many centres.
KMeansResult gemm_iterations(std::span<const double> data, size_t n, size_t d, std::vector<double> c,
                             uint64_t max_iter, bool parallel, double tol, bool finish) {
  const size_t k = c.size() / d;
  std::vector<int32_t> labels(n);
  // The assignment measured from the centres' mean (the rule predict uses),
  // exact at any offset of the data.
  auto assign = [&] { return kernels::kmeans_nearest_labels(data, n, d, c.data(), k, labels, parallel, true); };
  double inertia = assign();
  uint64_t updates = 0;
  for (uint64_t it = 0; it < max_iter; ++it) {
    ++updates;
    sys::check_interrupt();
    std::vector<double> next = kernels::kmeans_update_centroids(data, n, d, k, labels, c, parallel);
    double moved = 0.0;
    for (size_t j = 0; j < k; ++j) moved += dist2(next.data() + j * d, c.data() + j * d, d);
    c = std::move(next);
    if (moved <= tol) break;
    inertia = assign();
  }
  if (finish) return finish_run(data, n, d, std::move(c), updates, parallel);
  return unfinished_run(std::move(labels), std::move(c), inertia, updates);
}

KMeansResult iterate_from(std::span<const double> data, size_t n, size_t d, std::vector<double> centres,
                          uint64_t max_iter, bool parallel, double tol, bool finish = true) {
  const size_t k = centres.size() / d;
  if (k >= kGemmCentres) return gemm_iterations(data, n, d, std::move(centres), max_iter, parallel, tol, finish);
  return bounded_iterations(data, n, d, std::move(centres), max_iter, parallel, tol, finish);
}

// The kept result of runs 0..runs-1: a result gives way only to a strictly
// smaller inertia, so ties keep the lower run. Runs go to the pool in fixed
// blocks folded in order, so the choice never depends on scheduling. The
// blocks go a window at a time: besides the best so far only a window's
// results are alive, however many runs are asked for.
template <class Run>
KMeansResult best_of_runs(uint64_t runs, Run&& run) {
  constexpr uint64_t kBlock = 4;
  constexpr uint64_t kWindowBlocks = 64;
  const uint64_t blocks = (runs + kBlock - 1) / kBlock;
  auto fold = [](std::optional<KMeansResult>& acc, KMeansResult r) {
    if (!acc || acc->inertia > r.inertia) acc = std::move(r);
  };
  std::optional<KMeansResult> best;
  std::vector<std::optional<KMeansResult>> kept(std::min(blocks, kWindowBlocks));
  ensure_pool();
  for (uint64_t first = 0; first < blocks; first += kWindowBlocks) {
    const uint64_t count = std::min(kWindowBlocks, blocks - first);
    tbb::parallel_for(tbb::blocked_range<uint64_t>(0, count, 1), [&](const tbb::blocked_range<uint64_t>& br) {
      for (uint64_t w = br.begin(); w != br.end(); ++w) {
        sys::check_interrupt();
        const uint64_t b = first + w;
        for (uint64_t r = b * kBlock; r < std::min(runs, (b + 1) * kBlock); ++r) fold(kept[w], run(r));
      }
    });
    for (uint64_t w = 0; w < count; ++w) {
      if (kept[w]) fold(best, std::move(*kept[w]));
      kept[w].reset();
    }
  }
  return best ? std::move(*best) : KMeansResult{};
}

// The tolerance in the data's units: tol times the mean column variance, so
// that data of scale 1e-10 converge as far as data of scale 1 (the variances
// by two passes, which an offset of 1e9 does not blur).
double scaled_tolerance(std::span<const double> data, size_t n, size_t d, double tol) {
  const metrics::ColumnMoments m = metrics::column_moments(linalg::view_of(data, n, d));
  double total = 0.0;
  for (double squares : m.squares) total += squares / static_cast<double>(n);
  return tol * (total / static_cast<double>(d));
}

}  // namespace

std::vector<double> kmeans_plus_plus_init(std::span<const double> data, size_t n, size_t d, uint64_t k,
                                          uint64_t seed, bool parallel) {
  const size_t kk = static_cast<size_t>(std::min<uint64_t>(n, k));
  std::vector<double> c;
  if (kk == 0 || d == 0) return c;
  const uint64_t trials = kk <= 99 ? 2 + static_cast<uint64_t>(std::floor(std::log(static_cast<double>(kk)))) : 2;
  SplitMixCounter gen{0xCAFEBABEULL * (static_cast<uint64_t>(n) + seed)};
  c.reserve(kk * d);
  const size_t first = static_cast<size_t>(gen.next() % n);
  c.insert(c.end(), data.begin() + first * d, data.begin() + (first + 1) * d);
  std::vector<double> nearest(n, std::numeric_limits<double>::max());
  sys::InterruptEvery interrupts;
  while (c.size() / d < kk) {
    interrupts.add(static_cast<uint64_t>(n) * d * (trials + 1));
    const double* p = c.data() + c.size() - d;
    const double phi = sum_chunks(n, parallel, [&](size_t b, size_t e) {
      double s = 0.0;
      for (size_t i = b; i < e; ++i) {
        const double v = dist2(data.data() + i * d, p, d);
        if (v < nearest[i]) nearest[i] = v;
        s += nearest[i];
      }
      return s;
    });
    if (phi <= 0.0) break;
    size_t best = n - 1;
    double best_pot = std::numeric_limits<double>::infinity();
    for (uint64_t t = 0; t < trials; ++t) {
      double target = gen.uniform() * phi;
      size_t cand = n - 1;
      for (size_t i = 0; i < n; ++i) {
        target -= nearest[i];
        if (target <= 0.0) {
          cand = i;
          break;
        }
      }
      const double* cr = data.data() + cand * d;
      const double pot = sum_chunks(n, parallel, [&](size_t b, size_t e) {
        double s = 0.0;
        for (size_t i = b; i < e; ++i) {
          const double v = dist2(data.data() + i * d, cr, d);
          s += (v < nearest[i] || std::isnan(nearest[i])) ? v : nearest[i];
        }
        return s;
      });
      if (pot < best_pot) {
        best_pot = pot;
        best = cand;
      }
    }
    c.insert(c.end(), data.begin() + best * d, data.begin() + (best + 1) * d);
  }
  return c;
}

KMeansResult kmeans_fit(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                        uint64_t seed, bool serial, double tol, bool finish) {
  const size_t kk = static_cast<size_t>(std::min<uint64_t>(n, k));
  if (kk == 0 || d == 0) return {};
  const bool parallel = !serial && n >= kParallelRows;
  std::vector<double> c = kmeans_plus_plus_init(data, n, d, kk, seed, parallel);
  pad_centres(c, kk, d);
  return iterate_from(data, n, d, std::move(c), max_iter, parallel, tol, finish);
}

KMeansResult kmeans_fit_multi_init(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                                   double tol, uint64_t n_init) {
  if (d == 0 || n == 0 || k == 0) return {};
  const uint64_t kk = std::min<uint64_t>(n, k);
  const uint64_t runs = n_init == 0 ? 1 : n_init;
  const uint64_t s = 0xCAFEBABEULL * (static_cast<uint64_t>(n) + bits(data[0]) + bits(data[(n / 2) * d]));
  const double tol_scaled = scaled_tolerance(data, n, d, tol);
  if (runs == 1) return kmeans_fit(data, n, d, kk, max_iter, s, false, tol_scaled);

  auto full_runs = [&] {
    return best_of_runs(runs, [&](uint64_t r) {
      return kmeans_fit(data, n, d, kk, max_iter, s + r * kGolden, true, tol_scaled);
    });
  };
  if (n < kSubsampleRows) return full_runs();

  size_t m = kk <= 99 ? n / 5 : std::max<size_t>(n / 20, 5000);
  m = std::min(m, n);
  // A sample too small for the centres is not taken: the runs use all rows.
  if (m < kk) return full_runs();
  const size_t stride = n / m;
  SplitMixCounter gen{s * 0xDEAD1234ULL};
  std::vector<double> sample(m * d);
  for (size_t j = 0; j < m; ++j) {
    const size_t row = j * stride + static_cast<size_t>(gen.next() % stride);
    std::copy(data.begin() + row * d, data.begin() + (row + 1) * d, sample.begin() + j * d);
  }
  const uint64_t cap = kk <= 99 ? std::min<uint64_t>(max_iter, 50) : max_iter;
  KMeansResult start = best_of_runs(runs, [&](uint64_t r) {
    return kmeans_fit(sample, m, d, kk, cap, s + r * kGolden, true, tol_scaled, false);
  });
  // n_iter counts the refinement's updates: those are the ones on all rows,
  // and they alone are bounded by max_iter.
  return iterate_from(data, n, d, std::move(start.centroids), max_iter, true, tol_scaled);
}

KMeansResult kmeans_fit_minibatch(std::span<const double> data, size_t n, size_t d, uint64_t k, uint64_t max_iter,
                                  uint64_t batch_size) {
  if (d == 0 || n == 0 || k == 0) return {};
  const size_t kk = static_cast<size_t>(std::min<uint64_t>(n, k));
  const uint64_t s = 0xCAFE1234ULL * (static_cast<uint64_t>(n) + bits(data[0]));
  std::vector<double> c;
  if (n < kSubsampleRows || kk > kSubsampleRows) {
    c = kmeans_plus_plus_init(data, n, d, kk, s, n >= kParallelRows);
  } else {
    const size_t stride = n / kSubsampleRows;
    std::vector<double> sample(kSubsampleRows * d);
    for (size_t i = 0; i < kSubsampleRows; ++i)
      std::copy(data.begin() + i * stride * d, data.begin() + (i * stride + 1) * d, sample.begin() + i * d);
    c = kmeans_plus_plus_init(sample, kSubsampleRows, d, kk, s, true);
  }
  pad_centres(c, kk, d);
  std::vector<uint32_t> counts(kk, 1);
  const size_t b = static_cast<size_t>(std::min<uint64_t>(n, batch_size));
  SplitMixCounter gen{s};
  sys::InterruptEvery interrupts;
  for (uint64_t it = 0; it < max_iter; ++it) {
    interrupts.add(static_cast<uint64_t>(b) * kk * d);
    const size_t start = static_cast<size_t>(gen.next() % static_cast<uint64_t>(n - b + 1));
    for (size_t i = start; i < start + b; ++i) {
      const double* row = data.data() + i * d;
      double best = std::numeric_limits<double>::infinity();
      size_t label = 0;
      for (size_t j = 0; j < kk; ++j) {
        const double v = dist2(row, c.data() + j * d, d);
        if (v < best) {
          best = v;
          label = j;
        }
      }
      const double rate = 1.0 / static_cast<double>(++counts[label]);
      double* centre = c.data() + label * d;
      for (size_t t = 0; t < d; ++t) centre[t] = centre[t] + (row[t] - centre[t]) * rate;
    }
  }
  return finish_run(data, n, d, std::move(c), max_iter, true);  // every window runs: no early stop
}

}  // namespace zq::ml::cluster
