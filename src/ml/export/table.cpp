/*
 * Turns the flat matrix and its optional vectors into column names and complete rows.
 * check_lengths has to run before row_values, which indexes the vectors unchecked.
 */
#include "ml/export/table.hpp"

namespace zq::ml::exports {

void check_lengths(const ExportInput& in) {
  // Longer vectors pass: with 3 rows and 5 targets, rows 0 to 2 use the first three.
  if (in.targets && in.targets->size() < in.rows)
    throw ShortVectorError("y has " + std::to_string(in.targets->size()) + " values but x has " +
                           std::to_string(in.rows) + " rows");
  if (in.predictions && in.predictions->size() < in.rows)
    throw ShortVectorError("y_pred has " + std::to_string(in.predictions->size()) + " values but x has " +
                           std::to_string(in.rows) + " rows");
}

std::vector<std::string> column_names(uint64_t cols, bool targets, bool predictions) {
  std::vector<std::string> out;
  out.reserve(cols + 2);
  for (uint64_t j = 0; j < cols; ++j) out.push_back("feature_" + std::to_string(j));
  if (targets) out.emplace_back("target");
  if (predictions) out.emplace_back("prediction");
  return out;
}

std::vector<double> row_values(const ExportInput& in, uint64_t i) {
  // With cols = 3, row 2 copies values[6] up to, but not including, values[9]; `values` must hold
  // rows * cols numbers.
  std::vector<double> row(in.values.begin() + static_cast<ptrdiff_t>(i * in.cols),
                          in.values.begin() + static_cast<ptrdiff_t>((i + 1) * in.cols));
  if (in.targets) row.push_back((*in.targets)[i]);
  if (in.predictions) row.push_back((*in.predictions)[i]);
  return row;
}

}  // namespace zq::ml::exports
