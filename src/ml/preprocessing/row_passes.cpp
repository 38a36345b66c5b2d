/*
 * Computes the key of a tracked fit from the span name and the matrix, passed as a callable so
 * that hashing can be skipped.
 */
#include "ml/preprocessing/row_passes.hpp"

#include "ml/cache/fingerprint.hpp"

namespace zq::ml::preprocessing {

std::uint64_t matrix_fit_fingerprint(std::string_view span, const MatrixView& x) {
  return cache::fingerprint_if_recorded(
      [&] { return cache::Fingerprint(span).matrix({x.values, x.size()}, x.n_rows, x.n_cols).finish(); });
}

std::uint64_t matrix_fit_fingerprint(std::string_view span, std::uint64_t n_components, const MatrixView& x) {
  return cache::fingerprint_if_recorded([&] {
    // Hashing the count too separates fits of the same matrix that differ only in it.
    return cache::Fingerprint(span).integer(n_components).matrix({x.values, x.size()}, x.n_rows, x.n_cols).finish();
  });
}

}  // namespace zq::ml::preprocessing
