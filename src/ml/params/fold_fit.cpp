/*
 * Gives a fit its training rows as one contiguous matrix, borrowing the caller's memory where it
 * can and copying only when both parts hold rows.
 */
#include "ml/params/fold_fit.hpp"

#include <algorithm>

namespace zq::ml {

// The view points into `rows` or into `scratch`, so both must stay alive and unchanged while it is
// used.
linalg::MatrixView one_piece(const linalg::TwoPartRows& rows, std::vector<double>& scratch) {
  if (rows.tail.n_rows == 0) return {rows.head.values, rows.head.n_rows, rows.n_cols};
  if (rows.head.n_rows == 0) return {rows.tail.values, rows.tail.n_rows, rows.n_cols};
  scratch.resize(rows.n_rows * rows.n_cols);
  std::copy_n(rows.head.values, rows.head.size(), scratch.begin());
  std::copy_n(rows.tail.values, rows.tail.size(), scratch.begin() + static_cast<std::ptrdiff_t>(rows.head.size()));
  return {scratch.data(), rows.n_rows, rows.n_cols};
}

}  // namespace zq::ml
