// Isolation forest: random axis-parallel cuts isolate rows; rows isolated
// after fewer cuts score closer to -1. Every tree draws from its own chained
// SplitMix state derived from the seed and its index, so the forest is the
// same whatever the thread count.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstdint>
#include <vector>

namespace zq::ml::anomaly {

using linalg::MatrixView;

struct IsolationNode {
  double split = 0.0;          // 0.0 in a leaf
  std::int32_t feature = -1;   // -1 marks a leaf
  std::int32_t left = -1;
  std::int32_t right = -1;
  std::uint32_t size = 0;      // sampled rows (with repetition) reaching the node
  std::uint16_t depth = 0;
};

struct IsolationTree {
  std::vector<IsolationNode> nodes;  // pre-order, root first
  std::uint16_t depth_limit = 0;
};

struct IsolationForestModel {
  std::vector<IsolationTree> trees;
  std::size_t n_estimators = 100;
  std::size_t max_samples = 256;
  double contamination = 0.1;
  std::uint64_t seed = 0;
  std::size_t subsample_size = 0;  // set by the run
  double threshold = 0.0;          // set by the run
};

// c(m): the mean path length of an unsuccessful search among m points.
double average_path_length(double m);
// The chained SplitMix64 draw: the output is the next state.
std::uint64_t splitmix64_chain_next(std::uint64_t& state);

// Builds the trees and sets subsample_size and threshold. X needs rows and
// columns (InputError otherwise).
void isolation_forest_run(IsolationForestModel& model, const MatrixView& x);
IsolationTree isolation_forest_build_trees(const IsolationForestModel& model, const MatrixView& x, std::size_t t);
// max(c(subsample_size), 1e-12).
double isolation_forest_c_psi(const IsolationForestModel& model);
// -2^(-mean path length / c_psi) of row `row`; NaN with no trees.
double isolation_tree_path_length(const IsolationForestModel& model, const MatrixView& x, std::size_t row,
                                  double c_psi);
// -1 (outlier) for a score strictly below the threshold, else 1.
inline int isolation_label(const IsolationForestModel& model, double score) { return score < model.threshold ? -1 : 1; }

}  // namespace zq::ml::anomaly
