// Class lists and the weighted bootstrap of the boosting models.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::linalg {

// Every distinct label once, ascending.
std::vector<std::int32_t> unique_sorted_labels(std::span<const std::int32_t> labels);

// Position of `label` in an ascending class list, or -1.
std::ptrdiff_t class_index(std::span<const std::int32_t> classes, std::int32_t label);

// n draws of row indices with probability proportional to the weights (the
// alias method); advances `state` by exactly n generator steps.
std::vector<std::uint64_t> adaboost_weighted_resample(std::size_t n, std::span<const double> weights,
                                                      std::uint64_t& state);

}  // namespace zq::ml::linalg
