// Largest-Triangle-Three-Buckets thinning of an (x, y) series.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace zq::charts {

// Indices of the points kept when `n` points are thinned to `threshold`.
// Callers pass 3 <= threshold < n; the first and last points are always kept
// and the indices are strictly increasing.
std::vector<size_t> lttb_select(std::span<const double> x, std::span<const double> y, size_t threshold);

// Indices of the points kept, in point order: every point (of the shorter
// list) unless 3 <= threshold < n, else those of lttb_select.
std::vector<size_t> lttb_indices(const std::vector<double>& x, const std::vector<double>& y, size_t threshold);

// The same over interleaved storage: point i is (x[i * stride], y[i * stride]),
// as in a row-major (n, 2) array with stride 2.
std::vector<size_t> lttb_select_strided(const double* x, const double* y, size_t n, size_t stride, size_t threshold);
// The same, and with `check_finite` false is returned (outputs unspecified)
// as soon as a coordinate turns out to be NaN or infinite; the check rides
// along with the thinning's own pass over the points. With `kept`, it also
// receives the kept points' coordinates, x and y interleaved.
bool lttb_select_finite(const double* x, const double* y, size_t n, size_t stride, size_t threshold,
                        std::vector<size_t>& picks, bool check_finite, std::vector<double>* kept = nullptr);

// True when the series is passed through unchanged (too few points asked for,
// or no fewer than it already has).
constexpr bool lttb_keeps_all(size_t n, size_t threshold) { return threshold >= n || threshold < 3; }

// Whether every value is finite (checked in parallel for long inputs).
bool all_finite(const double* values, size_t count);

}  // namespace zq::charts
