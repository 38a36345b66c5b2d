// The dense matrix view every numeric routine of the ML half reads, and the
// errors the fits raise on input they cannot train on.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::ml::linalg {

// Row-major 64-bit floats: element (i, j) at i * n_cols + j. The values must
// hold exactly n_rows * n_cols numbers; a routine keeps nothing of the view.
struct MatrixView {
  const double* values = nullptr;
  std::size_t n_rows = 0;
  std::size_t n_cols = 0;

  const double* row(std::size_t i) const { return values + i * n_cols; }
  std::span<const double> row_span(std::size_t i) const { return {row(i), n_cols}; }
  std::size_t size() const { return n_rows * n_cols; }
  double at(std::size_t i, std::size_t j) const { return values[i * n_cols + j]; }
};

// Rows kept as two row-major parts, one after the other: row i is row i of
// head, then the rows of tail (the training rows of a fold, which lie before
// and after its test rows in a shared matrix). A MatrixView is the case of
// an empty tail.
struct TwoPartRows {
  MatrixView head;
  MatrixView tail;
  std::size_t n_rows = 0;
  std::size_t n_cols = 0;

  TwoPartRows(const MatrixView& whole)  // NOLINT: a whole matrix is one part
      : head(whole), tail{nullptr, 0, whole.n_cols}, n_rows(whole.n_rows), n_cols(whole.n_cols) {}
  TwoPartRows(const MatrixView& h, const MatrixView& t)
      : head(h), tail(t), n_rows(h.n_rows + t.n_rows), n_cols(h.n_cols) {
    if (t.n_rows != 0 && t.n_cols != h.n_cols) throw std::invalid_argument("row parts of different widths");
  }

  const double* row(std::size_t i) const { return i < head.n_rows ? head.row(i) : tail.row(i - head.n_rows); }
};

inline MatrixView view_of(std::span<const double> values, std::size_t n_rows, std::size_t n_cols) {
  return MatrixView{values.data(), n_rows, n_cols};
}

}  // namespace zq::ml::linalg

namespace zq::ml {

// Input a fit or a prediction cannot use (the Python layer raises it as
// ValueError). Thrown before the model is changed.
class InputError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One wording per refusal, shared by every estimator.
inline constexpr const char* kFewerTargetsThanRows = "y has fewer values than X has rows";
inline constexpr const char* kNoLabels = "y is empty: there is no class to fit";
inline constexpr const char* kNotFitted = "this model is not fitted yet: call fit first";
inline constexpr const char* kNoRows = "X has no rows to train on";
inline constexpr const char* kBadMatrix = "X does not hold n_rows * n_cols values";

// The checks every fit makes before it touches its model.
inline void require_targets(std::size_t n_targets, std::size_t n_rows) {
  if (n_targets < n_rows) throw InputError(kFewerTargetsThanRows);
}
inline void require_labels(std::size_t n_labels, std::size_t n_rows) {
  if (n_labels == 0) throw InputError(kNoLabels);
  if (n_labels < n_rows) throw InputError(kFewerTargetsThanRows);
}
inline void require_matrix(std::size_t n_values, std::size_t n_rows, std::size_t n_cols) {
  if (n_cols != 0 && n_rows > n_values / n_cols) throw InputError(kBadMatrix);
  if (n_values != n_rows * n_cols) throw InputError(kBadMatrix);
}
// A prediction reads the columns the model was fitted on: any other width
// would answer numbers computed from the wrong features.
inline void require_feature_count(std::size_t n_fitted, std::size_t n_given) {
  if (n_given != n_fitted) {
    throw InputError("X has " + std::to_string(n_given) + " features, but this model was fitted with " +
                     std::to_string(n_fitted) + " features");
  }
}

// Sizes taken from caller input (degree, bins, quantiles, components) are
// checked before anything is allocated: a * b cells of 8 bytes, refused with
// InputError naming `what` when the product overflows or could not fit in
// the machine's memory.
std::size_t checked_cells(std::size_t a, std::size_t b, std::string_view what);
// The refusal itself, for sizes counted some other way.
[[noreturn]] void refuse_size(std::string_view what);
// a + b, refused the same way when it overflows.
std::size_t checked_sum(std::size_t a, std::size_t b, std::string_view what);

}  // namespace zq::ml
