// Small shared pieces of the estimator bindings that need no Python: rows of
// a flat matrix as vectors, and the parameter map of one search combination.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::ml {

// Rows [first, last) of a row-major matrix with n_cols columns.
inline std::vector<std::vector<double>> copy_matrix_rows_into_vecs(const std::vector<double>& data, size_t n_cols,
                                                                  size_t first, size_t last) {
  std::vector<std::vector<double>> rows;
  rows.reserve(last > first ? last - first : 0);
  for (size_t r = first; r < last; ++r)
    rows.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(r * n_cols),
                      data.begin() + static_cast<std::ptrdiff_t>((r + 1) * n_cols));
  return rows;
}

// names[i] -> values[i][choice[i]] for every grid parameter.
inline std::unordered_map<std::string, std::string> combo_params_map(const std::vector<std::string>& names,
                                                                     const std::vector<std::vector<std::string>>& values,
                                                                     const std::vector<size_t>& choice) {
  std::unordered_map<std::string, std::string> out;
  for (size_t i = 0; i < names.size() && i < values.size() && i < choice.size(); ++i)
    out[names[i]] = values[i].at(choice[i]);
  return out;
}

}  // namespace zq::ml
