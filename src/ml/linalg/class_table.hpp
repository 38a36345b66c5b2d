// Per-class tables (one row of n_features values per class): the size check
// before one is allocated, and the copy of a flat table into row lists.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::ml::linalg {

inline constexpr std::uint64_t kMaxClassTableCells = std::uint64_t{1} << 27;

// Refuses (InputError) a table of n_classes x n_features too large to hold.
inline void require_class_table(std::size_t n_classes, std::size_t n_features) {
  if (n_classes != 0 && n_features > kMaxClassTableCells / n_classes)
    throw InputError(std::to_string(n_classes) + " classes of " + std::to_string(n_features) +
                     " features need more values than a per-class table can hold (" +
                     std::to_string(kMaxClassTableCells) + ")");
}

// Appends one list per index i in [start, end) holding flat[i*w .. (i+1)*w).
inline void copy_matrix_rows_into_vecs_4(std::size_t start, std::size_t end, std::size_t w,
                                         const std::vector<double>& flat, std::vector<std::vector<double>>& out) {
  if (end > start && (end * w > flat.size())) throw std::out_of_range("row slice past the end of the table");
  for (std::size_t i = start; i < end; ++i)
    out.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(i * w), flat.begin() + static_cast<std::ptrdiff_t>((i + 1) * w));
}

}  // namespace zq::ml::linalg
