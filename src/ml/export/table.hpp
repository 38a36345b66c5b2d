// The table both exports write: feature columns, then the target and the
// prediction columns when given, one row per matrix row.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::ml::exports {

struct ExportInput {
  std::span<const double> values;  // row-major, rows * cols
  uint64_t rows = 0;
  uint64_t cols = 0;
  std::optional<std::span<const double>> targets;
  std::optional<std::span<const double>> predictions;
};

// A target or prediction vector shorter than the matrix has rows.
class ShortVectorError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Throws ShortVectorError when a given vector is shorter than `rows`.
void check_lengths(const ExportInput& in);

// "feature_0" ... then "target" and "prediction" when given.
std::vector<std::string> column_names(uint64_t cols, bool targets, bool predictions);

// Row i: matrix row i, then target i and prediction i when given.
std::vector<double> row_values(const ExportInput& in, uint64_t i);

}  // namespace zq::ml::exports
