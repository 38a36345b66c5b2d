#include "ml/tree/gradient_boosting.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/tree/flat_tree.hpp"
#include "ml/tree/histogram_tree.hpp"
#include "ml/tree/row_blocks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zq::ml::tree {

namespace {

using detail::softmax_rows;

void over_rows(std::size_t n_rows, auto&& body) { detail::over_row_blocks(n_rows, 256, body); }


// A stage's tree. Its nodes stop where the residuals vary by no more than
// 1e-15 of their own unit: squared probabilities for the classifier, y's
// variance for the regressor (so a regressor grows the same trees in any
// units, and splits on noise left at the rounding of its residuals never
// feed the next stage).
constexpr double kResidualSpreadFloor = 1e-15;

RegressionTree stage_tree(const auto& model, double residual_unit = 1.0) {
  RegressionTree t;
  t.max_depth = model.max_depth;
  t.min_samples_split = model.min_samples_split;
  t.min_samples_leaf = model.min_samples_leaf;
  t.spread_floor = kResidualSpreadFloor * residual_unit;
  return t;
}

// body(row, leaf value) for every training row, the rows in fixed blocks
// of the leaf-ordered row list.
template <class Body>
void for_leaf_rows(const RegressionTree& tree, const TreeLeafRows& where, Body&& body) {
  const std::size_t n = where.rows.size();
  detail::over_row_blocks(n, 4096, [&](std::size_t b, std::size_t e) {
    auto leaf = std::upper_bound(where.leaves.begin(), where.leaves.end(), b,
                                 [](std::size_t pos, const LeafSlice& l) { return pos < l.end; });
    for (std::size_t i = b; i < e; ++i) {
      while (i >= leaf->end) ++leaf;
      body(where.rows[i], tree.nodes[leaf->node].value);
    }
  });
}

// Newton steps of the log-loss: each leaf's value becomes the sum of its
// residuals over the sum of its weights max(p (1 - p), 1e-7), where that
// weight sum exceeds 1e-10. The residuals are read in leaf order from where
// the builder left them; the sums run in fixed blocks of each leaf's rows,
// added in order.
// C trees whose leaves hold the same rows (two class trees of one shape)
// share one pass over the rows; each tree's sums are those of its own pass.
// With `leaf_of`, every row's leaf (its position in the leaf list) is noted
// on the way.
template <std::size_t C>
void newton_leaf_values(const std::array<RegressionTree*, C>& trees, const std::array<const TreeLeafRows*, C>& where,
                        const std::array<const double*, C>& probs, std::uint32_t* leaf_of = nullptr) {
  constexpr std::size_t kBlock = 4096;
  const TreeLeafRows& rows = *where[0];
  struct Piece {
    std::size_t leaf, begin, end;
    std::array<double, C> num{}, den{};
  };
  std::vector<Piece> pieces;
  for (std::size_t j = 0; j < rows.leaves.size(); ++j)
    for (std::size_t b = rows.leaves[j].begin; b < rows.leaves[j].end; b += kBlock)
      pieces.push_back({j, b, std::min(rows.leaves[j].end, b + kBlock)});
  auto sum_piece = [&](std::size_t t) {
    Piece& piece = pieces[t];
    std::array<double, C> sn{}, sd{};
    for (std::size_t i = piece.begin; i < piece.end; ++i) {
      const std::uint32_t row = rows.rows[i];
      if (leaf_of) leaf_of[row] = static_cast<std::uint32_t>(piece.leaf);
      for (std::size_t c = 0; c < C; ++c) {
        const double pi = probs[c][row];
        sn[c] += where[c]->targets[i];
        sd[c] += std::max(pi * (1.0 - pi), 1e-7);
      }
    }
    piece.num = sn;
    piece.den = sd;
  };
  if (pieces.size() > 1) {
    linalg::for_each_index(pieces.size(), sum_piece);
  } else if (!pieces.empty()) {
    sum_piece(0);
  }
  for (std::size_t c = 0; c < C; ++c) {
    std::vector<double> sn(rows.leaves.size(), 0.0), sd(rows.leaves.size(), 0.0);
    for (const Piece& piece : pieces) {
      sn[piece.leaf] += piece.num[c];
      sd[piece.leaf] += piece.den[c];
    }
    for (std::size_t j = 0; j < rows.leaves.size(); ++j)
      if (sd[j] > 1e-10) trees[c]->nodes[rows.leaves[j].node].value = sn[j] / sd[j];
  }
}

void newton_leaf_values(RegressionTree& tree, const TreeLeafRows& where, std::span<const double> probs) {
  newton_leaf_values<1>({&tree}, {&where}, {probs.data()});
}

// From this many rows on, the per-row arrays a stage updates outgrow the
// caches and are better read in row order than through the leaf lists.
constexpr std::size_t kWalkRows = std::size_t{1} << 18;

// Whether for_training_rows hands out the rows in row order.
bool training_rows_in_order(const RegressionTree& tree, const BinnedTreeData& data) {
  return data.n_rows >= kWalkRows && !flatten_tree(tree).deep;
}

// body(row, leaf value) for every training row. On many rows a tree shallow
// enough to lay out is walked in row order on the bin codes it was grown on
// (a row goes left where its code is at most the split's bin: the builder's
// own partition, so each row lands in the leaf that holds it), reading a few
// code columns in order; otherwise the rows come through the leaf lists.
// A shallow tree laid out flat and walked on the bin codes it was grown on:
// a row goes left where its code is at most the split's bin (the builder's
// own partition), so each row lands in the leaf that holds it.
struct CodeWalk {
  CodeWalk(const FlatTree& flat, const BinnedTreeData& data)
      : depth(flat.depth), splits(flat.feature.size()), column(splits), bin(splits) {
    for (std::size_t k = 0; k < splits; ++k) {
      const std::vector<double>& t = data.thresholds[flat.feature[k]];
      const auto at = std::lower_bound(t.begin(), t.end(), flat.threshold[k]);
      column[k] = data.column(flat.feature[k]);
      // A padding split (both sides one leaf) carries an infinite threshold.
      bin[k] = at == t.end() ? std::uint8_t{255} : static_cast<std::uint8_t>(at - t.begin());
    }
  }
  // leaf[i]: the bottom slot (0 .. 2^depth - 1) of row b + i, for at most
  // kRowBlock rows [b, e).
  void walk(std::size_t b, std::size_t e, std::uint32_t* leaf) const {
    std::fill_n(leaf, e - b, 0u);
    for (std::size_t d = 0; d < depth; ++d)
      for (std::size_t i = 0; i < e - b; ++i) {
        const std::uint32_t k = leaf[i];
        leaf[i] = 2 * k + 1 + static_cast<std::uint32_t>(column[k][b + i] > bin[k]);
      }
    for (std::size_t i = 0; i < e - b; ++i) leaf[i] -= static_cast<std::uint32_t>(splits);
  }

  std::size_t depth, splits;
  std::vector<const std::uint8_t*> column;
  std::vector<std::uint8_t> bin;
};

// body(row, leaf value) for every training row. On many rows a tree shallow
// enough to lay out is walked in row order on its bin codes, reading a few
// code columns in order; otherwise the rows come through the leaf lists.
template <class Body>
void for_training_rows(const RegressionTree& tree, const TreeLeafRows& where, const BinnedTreeData& data,
                       Body&& body) {
  const FlatTree flat = flatten_tree(tree);
  if (data.n_rows < kWalkRows || flat.deep) {
    for_leaf_rows(tree, where, body);
    return;
  }
  const CodeWalk codes(flat, data);
  detail::over_row_blocks(data.n_rows, 4096, [&](std::size_t b, std::size_t e) {
    std::uint32_t leaf[detail::kRowBlock];
    for (std::size_t at = b; at < e; at += detail::kRowBlock) {
      const std::size_t to = std::min(e, at + detail::kRowBlock);
      codes.walk(at, to, leaf);
      for (std::size_t i = 0; i < to - at; ++i) body(static_cast<std::uint32_t>(at + i), flat.value[leaf[i]]);
    }
  });
}

// Whether two trees split alike everywhere, so their leaves hold the same rows.
bool same_shape(const RegressionTree& a, const RegressionTree& b) {
  if (a.nodes.size() != b.nodes.size()) return false;
  for (std::size_t k = 0; k < a.nodes.size(); ++k) {
    const RegressionNode &x = a.nodes[k], &y = b.nodes[k];
    if (x.leaf != y.leaf || x.n_samples != y.n_samples) return false;
    if (!x.leaf && (x.feature != y.feature || x.threshold != y.threshold || x.left != y.left || x.right != y.right))
      return false;
  }
  return true;
}

// The softmax of two score columns and the residuals of both classes, the
// arithmetic of `softmax_rows` written out for two scores.
void two_class_gradients(const double* f0, const double* f1, const std::uint32_t* codes, std::size_t n, double* p0,
                         double* p1, double* r0, double* r1) {
  const double lowest = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    double top = lowest;
    if (f0[i] > top) top = f0[i];
    if (f1[i] > top) top = f1[i];
    const double d0 = f0[i] - top, d1 = f1[i] - top;
    const double e0 = d0 == 0.0 ? 1.0 : std::exp(d0), e1 = d1 == 0.0 ? 1.0 : std::exp(d1);
    const double inv = 1.0 / ((0.0 + e0) + e1);
    const double q0 = e0 * inv, q1 = e1 * inv;
    p0[i] = q0;
    p1[i] = q1;
    r0[i] = (codes[i] == 0 ? 1.0 : 0.0) - q0;
    r1[i] = (codes[i] == 1 ? 1.0 : 0.0) - q1;
  }
}

// A two-class stage on many rows whose two trees split alike, finished in
// two passes in row order instead of passes through the leaf lists: the
// first walks each row to its leaf on the bin codes and sums both trees'
// Newton numerators and denominators per leaf (fixed row blocks, added in
// block order); the second adds the leaf values to the scores and, unless
// it is the last stage, computes the next stage's softmax and residuals.
// Returns whether it did the stage (else the caller goes through the leaves).
class TwoClassRowPasses {
 public:
  static constexpr std::size_t kBlock = 16384;

  bool run(RegressionTree& a, RegressionTree& b, const BinnedTreeData& data, std::size_t n, double lr, double* f,
           double* p, double* r, const std::uint32_t* codes, bool next) {
    if (!same_shape(a, b) || !training_rows_in_order(a, data)) return false;
    const FlatTree shape = flatten_tree(a);
    const std::size_t depth = shape.depth, slots = shape.value.size();
    // Bottom slot -> leaf node: the slot's bits, from the top, are the path.
    std::vector<std::uint32_t> leaf_nodes;
    std::vector<std::uint16_t> leaf_of_slot(slots);
    std::vector<int> index(a.nodes.size(), -1);
    for (std::size_t slot = 0; slot < slots; ++slot) {
      std::uint32_t k = 0;
      for (std::size_t d = 0; d < depth && !a.nodes[k].leaf; ++d)
        k = (slot >> (depth - 1 - d)) & 1 ? a.nodes[k].right : a.nodes[k].left;
      if (index[k] < 0) {
        index[k] = static_cast<int>(leaf_nodes.size());
        leaf_nodes.push_back(k);
      }
      leaf_of_slot[slot] = static_cast<std::uint16_t>(index[k]);
    }
    const std::size_t leaves = leaf_nodes.size();
    const CodeWalk walk(shape, data);
    leaf_.resize(n);
    const std::size_t blocks = linalg::block_count(n, kBlock);
    // Per block and leaf: numerator and denominator of each tree.
    sums_.assign(blocks * leaves * 4, 0.0);
    linalg::for_blocks(n, kBlock, [&](std::size_t blk, std::size_t b0, std::size_t e0) {
      double* acc = sums_.data() + blk * leaves * 4;
      std::uint32_t slot[detail::kRowBlock];
      for (std::size_t b = b0; b < e0; b += detail::kRowBlock) {
        const std::size_t e = std::min(e0, b + detail::kRowBlock);
        walk.walk(b, e, slot);
        for (std::size_t i = 0; i < e - b; ++i) {
          const std::size_t row = b + i, j = leaf_of_slot[slot[i]];
          leaf_[row] = static_cast<std::uint16_t>(j);
          const double p0 = p[row], p1 = p[n + row];
          double* at = acc + 4 * j;
          at[0] += r[row];
          at[1] += std::max(p0 * (1.0 - p0), 1e-7);
          at[2] += r[n + row];
          at[3] += std::max(p1 * (1.0 - p1), 1e-7);
        }
      }
    });
    std::vector<double> value(2 * leaves);
    for (std::size_t j = 0; j < leaves; ++j) {
      double t[4] = {0.0, 0.0, 0.0, 0.0};
      for (std::size_t blk = 0; blk < blocks; ++blk)
        for (std::size_t q = 0; q < 4; ++q) t[q] += sums_[(blk * leaves + j) * 4 + q];
      RegressionNode &na = a.nodes[leaf_nodes[j]], &nb = b.nodes[leaf_nodes[j]];
      if (t[1] > 1e-10) na.value = t[0] / t[1];
      if (t[3] > 1e-10) nb.value = t[2] / t[3];
      value[2 * j] = na.value;
      value[2 * j + 1] = nb.value;
    }
    finish_rows(n, lr, value, leaf_.data(), f, p, r, codes, next);
    return true;
  }

  // The same on fewer rows, where the leaf lists both trees share are at
  // hand: one pass of Newton sums for both trees through the lists (each
  // tree's sums those of its own pass), noting every row's leaf; then the
  // scores and the next softmax in row order. Does the stage whenever the
  // trees split alike.
  bool run_leaf_lists(RegressionTree& a, RegressionTree& b, const TreeLeafRows& where_a, const TreeLeafRows& where_b,
                      std::size_t n, double lr, double* f, double* p, double* r, const std::uint32_t* codes,
                      bool next) {
    if (!same_shape(a, b)) return false;
    row_leaf_.resize(n);
    newton_leaf_values<2>({&a, &b}, {&where_a, &where_b}, {p, p + n}, row_leaf_.data());
    const std::vector<LeafSlice>& leaves = where_a.leaves;
    std::vector<double> value(2 * leaves.size());
    for (std::size_t j = 0; j < leaves.size(); ++j) {
      value[2 * j] = a.nodes[leaves[j].node].value;
      value[2 * j + 1] = b.nodes[leaves[j].node].value;
    }
    finish_rows(n, lr, value, row_leaf_.data(), f, p, r, codes, next);
    return true;
  }

 private:
  // Scores += each row's leaf values (value[2 j], value[2 j + 1] for leaf
  // j) in row order, and before a next stage its softmax and residuals.
  template <class Leaf>
  static void finish_rows(std::size_t n, double lr, const std::vector<double>& value, const Leaf* leaf_of, double* f,
                          double* p, double* r, const std::uint32_t* codes, bool next) {
    detail::over_row_blocks(n, 4096, [&](std::size_t b, std::size_t e) {
      for (std::size_t row = b; row < e; ++row) {
        const std::size_t j = leaf_of[row];
        f[row] += lr * value[2 * j];
        f[n + row] += lr * value[2 * j + 1];
      }
      if (next) two_class_gradients(f + b, f + n + b, codes + b, e - b, p + b, p + n + b, r + b, r + n + b);
    });
  }

  std::vector<std::uint16_t> leaf_;
  std::vector<std::uint32_t> row_leaf_;
  std::vector<double> sums_;
};

std::vector<FlatTree> flatten_all(const std::vector<RegressionTree>& trees) {
  std::vector<FlatTree> out;
  out.reserve(trees.size());
  for (const RegressionTree& tree : trees) out.push_back(flatten_tree(tree));
  return out;
}

}  // namespace

void refit_leaf_values(RegressionTree& tree, std::span<const std::uint32_t> leaf_of_row, std::span<const double> num,
                       std::span<const double> den) {
  std::vector<double> sn(tree.nodes.size(), 0.0), sd(tree.nodes.size(), 0.0);
  for (std::size_t i = 0; i < leaf_of_row.size(); ++i) {
    sn[leaf_of_row[i]] += num[i];
    sd[leaf_of_row[i]] += den[i];
  }
  for (std::size_t k = 0; k < tree.nodes.size(); ++k)
    if (tree.nodes[k].leaf && sd[k] > 1e-10) tree.nodes[k].value = sn[k] / sd[k];
}

void fit_gb_regressor(GradientBoostingRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_fit_inputs(x, y);
  require_member_room(model.n_estimators, 1, least_regression_member_bytes(x.n_cols));
  const std::size_t n = x.n_rows;
  double sum = 0.0;
  for (double v : y) sum += v;
  model.init_prediction = sum / static_cast<double>(n);
  model.stages.clear();
  model.fitted = false;
  std::vector<double> f(n, model.init_prediction), r(n);
  over_rows(n, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) r[i] = y[i] - f[i];
  });
  // y's variance, from the first residuals (y less its mean).
  double squares = 0.0;
  for (double v : r) squares += v * v;
  const double y_variance = std::isfinite(squares) ? squares / static_cast<double>(n) : 0.0;
  TreeLeafRows where;
  const BinnedTreeData data = prepare_tree_data(x);
  const double lr = model.learning_rate;
  for (std::size_t s = 0; s < model.n_estimators; ++s) {
    sys::check_interrupt();
    RegressionTree tree = stage_tree(model, y_variance);
    fit_regression_tree_histograms(tree, r, data, &where);
    // Rows in row order give the next stage's residuals in the same pass;
    // through the leaf lists, a pass of their own reads the arrays in order.
    const bool in_order = training_rows_in_order(tree, data);
    for_training_rows(tree, where, data, [&](std::uint32_t row, double value) {
      f[row] += lr * value;
      if (in_order) r[row] = y[row] - f[row];
    });
    if (!in_order)
      over_rows(n, [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) r[i] = y[i] - f[i];
      });
    model.stages.push_back(std::move(tree));
  }
  model.n_features = x.n_cols;
  model.fitted = true;
}

void gradient_boosting_regressor_fit_shim(GradientBoostingRegressorModel& model, const linalg::MatrixView& x,
                                          std::span<const double> y) {
  fit_gb_regressor(model, x, y);
}

std::vector<double> gradient_boosting_regressor_predict(const GradientBoostingRegressorModel& model,
                                                        const linalg::MatrixView& x) {
  std::vector<double> out(x.n_rows, model.init_prediction);
  if (!model.fitted) return out;
  require_predictable(true, model.n_features, x);
  const double lr = model.learning_rate;
  const std::vector<FlatTree> flat = flatten_all(model.stages);
  over_rows(x.n_rows, [&](std::size_t b, std::size_t e) {
    for (const FlatTree& tree : flat) add_tree_outputs(tree, x, b, e, lr, out.data(), 1);
  });
  return out;
}

std::vector<double> gradient_boosting_regressor_predict_rows(const GradientBoostingRegressorModel& model,
                                                             const linalg::MatrixView& x) {
  return gradient_boosting_regressor_predict(model, x);
}

void fit_gb_classifier(GradientBoostingClassifierModel& model, const linalg::MatrixView& x,
                       std::span<const std::int32_t> labels) {
  require_fit_inputs(x, labels);
  const std::size_t n = x.n_rows;
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  require_member_room(model.n_estimators, classes.size(), least_regression_member_bytes(x.n_cols));
  model.classes = std::move(classes);
  const std::size_t k = model.classes.size();
  const std::vector<std::uint32_t> codes = class_codes(model.classes, labels, n);
  std::vector<double> counts(k, 0.0);
  for (std::uint32_t c : codes) counts[c] += 1.0;
  model.init_scores.assign(k, 0.0);
  for (std::size_t c = 0; c < k; ++c) model.init_scores[c] = std::log(std::max(counts[c] / static_cast<double>(n), 1e-15));
  // Scores, probabilities and residuals class after class (each class's
  // column contiguous, so the class tasks write apart).
  std::vector<double> f(n * k), p(n * k), r(n * k);
  for (std::size_t c = 0; c < k; ++c) std::fill_n(f.begin() + c * n, n, model.init_scores[c]);
  model.stages.assign(k, {});
  const BinnedTreeData data = prepare_tree_data(x);
  std::vector<RegressionTree> stage(k);
  std::vector<TreeLeafRows> where(k);
  const double lr = model.learning_rate;
  TwoClassRowPasses row_passes;
  bool gradients_ready = false;
  for (std::size_t s = 0; s < model.n_estimators; ++s) {
    sys::check_interrupt();
    if (!gradients_ready) over_rows(n, [&](std::size_t b, std::size_t e) {
      if (k == 2) {
        two_class_gradients(f.data() + b, f.data() + n + b, codes.data() + b, e - b, p.data() + b, p.data() + n + b,
                            r.data() + b, r.data() + n + b);
        return;
      }
      std::vector<double> row(k);
      for (std::size_t i = b; i < e; ++i) {
        for (std::size_t c = 0; c < k; ++c) row[c] = f[c * n + i];
        softmax_rows(row.data(), 1, k);
        for (std::size_t c = 0; c < k; ++c) {
          p[c * n + i] = row[c];
          r[c * n + i] = (codes[i] == c ? 1.0 : 0.0) - row[c];
        }
      }
    });
    // Two classes: the two trees nearly always split alike, so they grow
    // together and share their passes over the rows.
    if (k == 2) {
      stage[0] = stage_tree(model);
      stage[1] = stage_tree(model);
      fit_regression_tree_pair_histograms(stage[0], stage[1], std::span<const double>(r.data(), n),
                                          std::span<const double>(r.data() + n, n), data, where[0], where[1]);
      const bool next = s + 1 < model.n_estimators;
      gradients_ready =
          row_passes.run(stage[0], stage[1], data, n, lr, f.data(), p.data(), r.data(), codes.data(), next) ||
          row_passes.run_leaf_lists(stage[0], stage[1], where[0], where[1], n, lr, f.data(), p.data(), r.data(),
                                    codes.data(), next);
      if (gradients_ready) {
        for (std::size_t c = 0; c < k; ++c) model.stages[c].push_back(std::move(stage[c]));
        gradients_ready = next;
        continue;
      }
    }
    linalg::for_each_index(k, [&](std::size_t c) {
      const std::span<const double> rc(r.data() + c * n, n), pc(p.data() + c * n, n);
      RegressionTree tree = k == 2 ? std::move(stage[c]) : stage_tree(model);
      if (k != 2) fit_regression_tree_histograms(tree, rc, data, &where[c]);
      newton_leaf_values(tree, where[c], pc);
      double* fc = f.data() + c * n;
      for_training_rows(tree, where[c], data, [&](std::uint32_t row, double value) { fc[row] += lr * value; });
      // With many classes, keeping every class's row-sized room between
      // stages would cost more memory than it saves time.
      if (k > 2) where[c] = {};
      stage[c] = std::move(tree);
    });
    for (std::size_t c = 0; c < k; ++c) model.stages[c].push_back(std::move(stage[c]));
  }
  model.n_features = x.n_cols;
}

void gradient_boosting_classifier_fit_shim(GradientBoostingClassifierModel& model, const linalg::MatrixView& x,
                                           std::span<const std::int32_t> labels) {
  fit_gb_classifier(model, x, labels);
}

std::vector<double> gradient_boosting_classifier_scores(const GradientBoostingClassifierModel& model,
                                                        const linalg::MatrixView& x) {
  const std::size_t k = model.classes.size();
  if (k == 0) return {};
  require_predictable(true, model.n_features, x);
  std::vector<double> out(x.n_rows * k);
  const double lr = model.learning_rate;
  std::vector<std::vector<FlatTree>> flat;
  for (const std::vector<RegressionTree>& trees : model.stages) flat.push_back(flatten_all(trees));
  over_rows(x.n_rows, [&](std::size_t b, std::size_t e) {
    for (std::size_t r = b; r < e; ++r)
      for (std::size_t c = 0; c < k; ++c) out[r * k + c] = model.init_scores[c];
    for (std::size_t c = 0; c < k; ++c)
      for (const FlatTree& tree : flat[c]) add_tree_outputs(tree, x, b, e, lr, out.data() + c, k);
  });
  return out;
}

std::vector<double> gb_predict_proba(const GradientBoostingClassifierModel& model, const linalg::MatrixView& x) {
  std::vector<double> p = gradient_boosting_classifier_scores(model, x);
  softmax_rows(p, model.classes.size());
  return p;
}

std::vector<std::int32_t> gradient_boosting_collect_class_predictions(std::span<const double> scores,
                                                                      std::size_t width,
                                                                      std::span<const std::int32_t> classes,
                                                                      std::size_t begin, std::size_t end) {
  std::vector<std::int32_t> out;
  out.reserve(end - begin);
  for (std::size_t r = begin; r < end; ++r) {
    if (classes.empty()) throw InputError(kNotFitted);
    const double* row = scores.data() + r * width;
    std::size_t best = 0;
    for (std::size_t c = 0; c < width; ++c) {
      if (std::isnan(row[c])) throw InputError("a class score is NaN: no class can be chosen");
      if (row[best] <= row[c]) best = c;
    }
    out.push_back(classes[best]);
  }
  return out;
}

std::vector<std::int32_t> gradient_boosting_classifier_predict_labels(const GradientBoostingClassifierModel& model,
                                                                      const linalg::MatrixView& x) {
  if (x.n_rows > 0 && model.classes.empty()) throw InputError(kNotFitted);
  const std::vector<double> scores = gradient_boosting_classifier_scores(model, x);
  return gradient_boosting_collect_class_predictions(scores, model.classes.size(), model.classes, 0, x.n_rows);
}

}  // namespace zq::ml::tree
