/*
 * Trains linear regressors and classifiers by stochastic gradient descent, one row per update, and
 * predicts from the resulting weights. Both fits step in the space of linalg::WorkingColumns and
 * convert back to raw columns for the model and for checkpoints, so working-space weights never
 * leave a fit. A classifier with up to two classes is one run on +1/-1 targets; with more, each
 * class gets its own run over shared working columns. Prediction tells the two forms apart by
 * whether class_coefs is empty, so a fit must leave just one of them filled.
 */
#include "ml/linear/sgd.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linalg/working_columns.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linear/ols.hpp"

#include <cmath>
#include <limits>
#include <numeric>

namespace zq::ml::linear {

namespace {

// Starting value of the best mean loss. An ordinary finite loss improves on it at once, while an
// infinite or NaN loss fails the comparison and counts towards the stall stop.
constexpr double kLargest = 1.7976931348623157e308;
constexpr std::size_t kParallelRows = 256;
// The steps' centres and spreads come from this many evenly spaced rows: a
// pass over all of X would cost as much as an epoch.
constexpr std::size_t kScaleSample = 4096;

// NaN passes through, so a broken residual stays visible in the gradient instead of turning into a
// step of -1 or 1.
double sign_of(double r) {
  if (std::isnan(r)) return r;
  return std::signbit(r) ? -1.0 : 1.0;
}

struct LossGrad {
  double loss, grad;
};

LossGrad regressor_loss(SgdRegressorLoss loss, double r, double epsilon) {
  switch (loss) {
    case SgdRegressorLoss::Huber:
      if (std::fabs(r) <= epsilon) return {0.5 * r * r, r};
      return {(std::fabs(r) - 0.5 * epsilon) * epsilon, sign_of(r) * epsilon};
    case SgdRegressorLoss::EpsilonInsensitive:
      if (std::fabs(r) <= epsilon) return {0.0, 0.0};
      return {std::fabs(r) - epsilon, sign_of(r)};
    case SgdRegressorLoss::SquaredError:
    default:
      // The slope is that of 0.5 * r * r. The loss value feeds only the stop tests, whose
      // reference is computed by this same function.
      return {r * r, r};
  }
}

// The target y is -1 or 1, so m is positive when the score z has the right sign; the gradient is
// taken with respect to z. For the hinge, z = 0.25 with y = -1 gives m = -0.25, loss 1.25 and
// gradient 1, which pushes z down.
LossGrad classifier_loss(SgdClassifierLoss loss, double z, double y) {
  const double m = z * y;
  switch (loss) {
    case SgdClassifierLoss::LogLoss: {
      double p;
      // Both branches compute the sigmoid of m, each with an exponent of at most 0, so exp cannot
      // overflow for a large margin of either sign.
      if (m >= 0.0) {
        p = 1.0 / (std::exp(-m) + 1.0);
      } else {
        const double e = std::exp(m);
        p = e / (e + 1.0);
      }
      // The floor caps the loss at about 34.5, but the gradient uses the unfloored p, so a row
      // with p = 0 still pulls at full strength.
      return {-std::log(p > 1e-15 ? p : 1e-15), -y * (1.0 - p)};
    }
    case SgdClassifierLoss::SquaredHinge:
      if (m < 1.0) return {(1.0 - m) * (1.0 - m), -2.0 * y * (1.0 - m)};
      return {0.0, 0.0};
    case SgdClassifierLoss::ModifiedHuber:
      if (m < -1.0) return {(1.0 - m) * (1.0 - m), -4.0 * y};
      if (m < 1.0) return {(1.0 - m) * (1.0 - m), -2.0 * y * (1.0 - m)};
      return {0.0, 0.0};
    case SgdClassifierLoss::Hinge:
    default:
      if (m < 1.0) return {1.0 - m, -y};
      return {0.0, 0.0};
  }
}

}  // namespace

// ---------------------------------------------------------------- regressor

SgdRegressorLoss sgd_regressor_loss_from_text(std::string_view text) {
  if (text == "huber") return SgdRegressorLoss::Huber;
  if (text == "epsilon_insensitive") return SgdRegressorLoss::EpsilonInsensitive;
  // Unknown text also ends here, so a misspelt name is not reported.
  return SgdRegressorLoss::SquaredError;
}

const char* sgd_regressor_loss_name(SgdRegressorLoss loss) {
  switch (loss) {
    case SgdRegressorLoss::Huber:
      return "huber";
    case SgdRegressorLoss::EpsilonInsensitive:
      return "epsilon_insensitive";
    default:
      return "squared_error";
  }
}

// The coefficients and intercept are written only after the last epoch, so an exception midway
// leaves them as they were, while n_iter may already have moved.
void sgd_regressor_fit(SgdRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y,
                       const Checkpoint& checkpoint) {
  if (x.n_rows == 0) throw InputError(kNoRows);
  require_targets(y.size(), x.n_rows);
  const std::size_t n = x.n_rows, p = x.n_cols;
  const double alpha = model.alpha, eta0 = model.eta0, epsilon = model.epsilon;
  // The steps run on the columns centred beside the unpenalised intercept,
  // and the targets on their mean, with each column scaled to one spread and
  // its step and penalty weighted to match (linalg::WorkingColumns): the
  // objective is the raw one, while a column in units of 1e7 or at an
  // offset of 1e6 trains as a standardised one.
  const linalg::WorkingColumns cols(x, model.fit_intercept, alpha, false, kScaleSample);
  std::vector<double> working(p);
  double ybar = 0.0;
  if (model.fit_intercept) {
    for (std::size_t i = 0; i < n; ++i) ybar += y[i];
    ybar /= static_cast<double>(n);
  }
  std::vector<double> pen(p);
  bool uniform = true;
  for (std::size_t j = 0; j < p; ++j) {
    // A column's decay grows with the square of its scale: alpha 0.01 and scale 0.5 give 0.0025.
    // If every scale is exactly 1, each entry equals alpha and the update loop can use one common
    // decay.
    pen[j] = alpha * cols.scale[j] * cols.scale[j];
    uniform = uniform && cols.scale[j] == 1.0;
  }
  std::vector<double> yc(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  for (double& v : yc) v -= ybar;
  std::vector<double> w(p, 0.0);
  double b = 0.0;
  std::uint64_t s = 0;
  if (checkpoint) {
    if (auto saved = checkpoint.load()) {
      if (saved->weights.size() == p + 1) {
        std::vector<double> v = cols.from_raw(saved->weights, 1, p + 1);
        w.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(p));
        // Checkpoints hold raw-column weights with the intercept last. The steps fit targets
        // centred on ybar, so the mean comes off here and raw() adds it back; the two must stay
        // inverse or a resumed run starts with a shifted intercept.
        b = v[p] - ybar;
      }
      // The cap means a save at or beyond max_iter runs no further epoch.
      s = std::min(model.max_iter, saved->iteration);
    }
  }
  auto raw = [&]() {
    std::vector<double> v = w;
    v.push_back(b);
    std::vector<double> out = cols.to_raw(v, 1, p + 1);
    out[p] += ybar;
    return out;
  };
  // The stops compare mean losses with the loss of predicting the mean (or
  // 0 without an intercept), so they read the same in any units of y.
  double reference = 0.0;
  for (std::size_t i = 0; i < n; ++i) reference += regressor_loss(model.loss, ybar - y[i], epsilon).loss;
  reference /= static_cast<double>(n);
  // With a model tol of 0.001, a squared-error fit with intercept on targets of variance 4 gets a
  // threshold of 0.004.
  const double tol = model.tol * reference;
  // The update counter advances once per row: the full-batch step of one
  // update per epoch barely trains on large inputs, so every size takes the
  // per-row path.
  std::uint64_t t = s * n + 1;
  double best = kLargest;
  int stale = 0;
  sys::InterruptEvery interrupts;
  for (std::uint64_t e = s; e < model.max_iter;) {
    interrupts.add(static_cast<std::uint64_t>(n) * (p + 1));
    ++e;
    double lsum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double* row = x.row(i);
      // Identity columns let the raw row be used in place. Otherwise row points at one scratch
      // buffer, which the next row overwrites.
      if (!cols.identity) {
        cols.working_row(row, working.data());
        row = working.data();
      }
      double pred = b;
      for (std::size_t j = 0; j < p; ++j) pred = pred + row[j] * w[j];
      const LossGrad lg = regressor_loss(model.loss, pred - yc[i], epsilon);
      // The rate falls with the fourth root of the update count: eta0 = 0.01 gives 0.01 at update
      // 1 and 0.005 at update 16. The count starts at 1, which avoids a division by zero, and a
      // resumed run continues it from the saved epoch.
      const double eta = eta0 / std::sqrt(std::sqrt(static_cast<double>(t + i)));
      const double step = eta * lg.grad;
      // The restrict promise lets the compiler vectorise the update. It holds because w, pen and
      // the row are separate buffers; keep it so if the scratch storage changes.
      double* __restrict__ wr = w.data();
      const double* __restrict__ xr = row;
      if (uniform) {  // every column in its own units: one decay, as on raw columns
        const double decay = 1.0 - alpha * eta;
        for (std::size_t j = 0; j < p; ++j) wr[j] = wr[j] * decay - xr[j] * step;
      } else {
        const double* __restrict__ pr = pen.data();
        for (std::size_t j = 0; j < p; ++j) wr[j] = wr[j] * (1.0 - pr[j] * eta) - xr[j] * step;
      }
      if (model.fit_intercept) b = b - eta * lg.grad;
      // Each loss is taken before its own row's update, so the epoch mean describes weights that
      // changed along the way, not the final ones.
      lsum = lsum + lg.loss;
    }
    model.n_iter = e;
    const double m = lsum / static_cast<double>(n);
    // The comparison includes equality because a constant y with an intercept can make both the
    // loss and the threshold 0.
    if (model.tol > 0.0 && m <= tol) break;
    // Only a gain larger than tol resets the count: with best 0.50 and tol 0.01, a mean of 0.495
    // is stale and 0.48 is not. The fifth stale epoch in a row ends the run.
    if (m < best - tol) {
      best = m;
      stale = 0;
    } else if (++stale >= 5) {
      break;
    }
    t = t + n;
    if (checkpoint && e % 10 == 0) checkpoint.save(raw(), e);
  }
  // Clearing after a finished run makes the next fit start afresh; a run left by an exception
  // skips this and keeps its last save.
  if (checkpoint) checkpoint.clear();
  std::vector<double> out = raw();
  model.intercept = model.fit_intercept ? out[p] : 0.0;
  out.resize(p);
  model.coef = std::move(out);
}

std::vector<double> sgd_regressor_predict(const SgdRegressorModel& model, const linalg::MatrixView& x) {
  const std::size_t n = x.n_rows;
  if (n == 0) return {};
  // Without columns or weights the prediction is the intercept alone, and no matrix product is
  // attempted on an empty operand.
  if (x.n_cols == 0 || model.coef.empty()) return std::vector<double>(n, model.intercept);
  // Row dots split over the pool: a one-column matrix product pays BLAS's
  // thread start-up on every call.
  return linear_rows(x, model.coef, model.intercept);
}

// --------------------------------------------------------------- classifier

SgdClassifierLoss sgd_classifier_loss_from_text(std::string_view text) {
  if (text == "log" || text == "log_loss") return SgdClassifierLoss::LogLoss;
  if (text == "modified_huber") return SgdClassifierLoss::ModifiedHuber;
  if (text == "squared_hinge") return SgdClassifierLoss::SquaredHinge;
  // Any other text selects the hinge, without an error.
  return SgdClassifierLoss::Hinge;
}

const char* sgd_classifier_loss_name(SgdClassifierLoss loss) {
  switch (loss) {
    case SgdClassifierLoss::LogLoss:
      return "log_loss";
    case SgdClassifierLoss::ModifiedHuber:
      return "modified_huber";
    case SgdClassifierLoss::SquaredHinge:
      return "squared_hinge";
    default:
      return "hinge";
  }
}

namespace {

constexpr std::size_t kPrefetchAhead = 16;

void prefetch_row(const double* row, std::size_t cols) {
  const char* p = reinterpret_cast<const char*>(row);
  // Steps of 64 bytes cover eight doubles each: a row of 20 doubles is touched at offsets 0, 64
  // and 128. Prefetching is a hint and changes no result.
  for (std::size_t off = 0; off < cols * sizeof(double); off += 64) __builtin_prefetch(p + off);
}

}  // namespace

// Fisher-Yates shuffle in place: from the last slot down, slot i is swapped with one of slots 0 to
// i. It draws size - 1 numbers, none for an empty or one-element order. Both order and state carry
// over, so each epoch shuffles the previous epoch's order.
void sgd_epoch_order(std::span<std::size_t> order, std::uint64_t& state) {
  for (std::size_t i = order.size(); i-- > 1;) {
    const std::uint64_t r = linalg::xorshift_step(state);
    std::swap(order[i], order[r % (i + 1)]);
  }
}

namespace {

// One two-class run on working columns (see sgd_binary_fit); the weights
// come back in the working space.
SgdBinaryResult binary_fit_working(const linalg::MatrixView& x, const linalg::WorkingColumns& work,
                                   std::span<const double> targets,
                                   const SgdBinaryParams& params, const Checkpoint& checkpoint) {
  const std::size_t rows = x.n_rows, cols = x.n_cols;
  if (targets.size() < rows) throw InputError(kFewerTargetsThanRows);
  std::vector<double> working(cols);
  std::vector<double> pen(cols);
  for (std::size_t k = 0; k < cols; ++k) pen[k] = params.alpha * work.scale[k] * work.scale[k];
  SgdBinaryResult out;
  out.weights.assign(cols, 0.0);
  std::vector<double>& w = out.weights;
  double b = 0.0;
  std::uint64_t start = 0;
  if (checkpoint) {
    if (auto saved = checkpoint.load()) {
      if (saved->weights.size() == cols + 1) {
        const std::vector<double> v = work.from_raw(saved->weights, 1, cols + 1);
        w.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(cols));
        // Unlike the regressor, the targets here are not centred, so the intercept needs no mean
        // taken off.
        b = v[cols];
      }
      start = std::min(saved->iteration, params.max_iter);
    }
  }
  std::vector<std::size_t> order(rows);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::uint64_t state = params.seed;
  double best = kLargest;
  int stall = 0;
  std::uint64_t t = static_cast<std::uint64_t>(rows) * start;
  std::uint64_t epochs = 0;
  std::vector<double> snapshot;
  const double alpha = params.alpha;
  sys::InterruptEvery interrupts;
  for (std::uint64_t e = start; e < params.max_iter; ++e) {
    interrupts.add(static_cast<std::uint64_t>(rows) * (cols + 1));
    sgd_epoch_order(order, state);
    // One rate serves the whole epoch, with t the updates done before it. With alpha 0.01, eta0
    // 0.1 and 1000 rows, the first epoch runs at 0.1 and the second at 0.1 / (0.001 * 1000 + 1) =
    // 0.05.
    const double eta = params.eta0 / (alpha * params.eta0 * static_cast<double>(t) + 1.0);
    double sum = 0.0;
    for (std::size_t pos = 0; pos < rows; ++pos) {
      // Rows come in random order: fetch a few ahead so the memory latency
      // overlaps the updates instead of stalling every row.
      if (pos + kPrefetchAhead < rows) prefetch_row(x.row(order[pos + kPrefetchAhead]), cols);
      const std::size_t i = order[pos];
      const double* row = x.row(i);
      if (!work.identity) {
        work.working_row(row, working.data());
        row = working.data();
      }
      const double z = linalg::linalg_dot({row, cols}, w) + b;
      const LossGrad lg = classifier_loss(params.loss, z, targets[i]);
      // Penalty and gradient both read the old w[k]. The intercept below gets no penalty term.
      for (std::size_t k = 0; k < cols; ++k) w[k] = w[k] - eta * (pen[k] * w[k] + lg.grad * row[k]);
      if (params.fit_intercept) b = b - eta * lg.grad;
      sum = sum + lg.loss;
    }
    const double l = sum / static_cast<double>(rows);
    epochs = e + 1;
    // Here tol is compared with the mean loss as it stands, not scaled by a reference loss as in
    // the regressor.
    if (l < params.tol) break;
    if (l < best - params.tol) {
      best = l;
      stall = 0;
    } else if (stall > 3) {
      break;
    } else {
      ++stall;
    }
    if (checkpoint && epochs % 10 == 0) {
      snapshot = w;
      snapshot.push_back(b);
      checkpoint.save(work.to_raw(snapshot, 1, cols + 1), epochs);
    }
    t = t + rows;
  }
  if (checkpoint) checkpoint.clear();
  // Weights and intercept are still in working space here; to_raw has to follow before they reach
  // a model.
  out.intercept = b;
  out.epochs = epochs;
  return out;
}

// Raw-column weights and intercept of a working-space run.
void to_raw(const linalg::WorkingColumns& work, SgdBinaryResult& r, bool fit_intercept) {
  // The conversion expects the intercept as the last entry. Call it once per result, since a
  // second call would convert weights that are already raw.
  std::vector<double> v = r.weights;
  v.push_back(r.intercept);
  std::vector<double> w = work.to_raw(v, 1, v.size());
  r.intercept = fit_intercept ? w.back() : 0.0;
  w.pop_back();
  r.weights = std::move(w);
}

}  // namespace

// The steps run on the columns centred beside the unpenalised intercept and
// scaled to one spread, each coordinate's step and penalty weighted to
// match (linalg::WorkingColumns): the objective is the raw one, while a
// column in units of 1e7 or at an offset of 1e6 trains as a standardised one.
SgdBinaryResult sgd_binary_fit(const linalg::MatrixView& x, std::span<const double> targets,
                               const SgdBinaryParams& params, const Checkpoint& checkpoint) {
  if (targets.size() < x.n_rows) throw InputError(kFewerTargetsThanRows);
  const linalg::WorkingColumns work(x, params.fit_intercept, params.alpha, false, kScaleSample);
  SgdBinaryResult r = binary_fit_working(x, work, targets, params, checkpoint);
  to_raw(work, r, params.fit_intercept);
  return r;
}

void sgd_classifier_fit(SgdClassifierModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels,
                        const Checkpoint& checkpoint) {
  if (x.n_rows == 0) throw InputError(kNoRows);
  require_labels(labels.size(), x.n_rows);
  model.classes = linalg::unique_sorted_labels(labels);
  const std::size_t k_count = model.classes.size();
  SgdBinaryParams params{model.loss, model.alpha, model.max_iter, model.tol, model.eta0, model.fit_intercept,
                         0xDEADBEEFCAFEULL};
  auto targets_for = [&](std::int32_t positive) {
    std::vector<double> t(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) t[i] = labels[i] == positive ? 1.0 : -1.0;
    return t;
  };
  // Built once and shared as a const object by the runs of all classes, so the column statistics
  // are not recomputed per class.
  const linalg::WorkingColumns work(x, model.fit_intercept, model.alpha, false, kScaleSample);
  if (k_count <= 2) {
    // Emptying the per-class weights matters on a refit: leftovers from a fit with more classes
    // would send prediction down the wrong branch.
    model.class_coefs.clear();
    model.class_intercepts.clear();
    SgdBinaryResult r = binary_fit_working(x, work, targets_for(model.classes[k_count - 1]), params, checkpoint);
    to_raw(work, r, params.fit_intercept);
    model.coef = std::move(r.weights);
    model.intercept = r.intercept;
    model.n_iter = r.epochs;
    return;
  }
  std::vector<SgdBinaryResult> runs(k_count);
  linalg::for_each_index(k_count, [&](std::size_t k) {
    SgdBinaryParams pk = params;
    // The seed depends on the class index, not on the thread, so scheduling does not affect the
    // row order. The unsigned product wraps by definition, and class 0 gets the two-class seed.
    pk.seed = 0xDEADBEEFCAFEULL + static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ULL;
    // The caller's checkpoint is not passed on: save takes no class, so parallel runs would
    // replace one another's state.
    runs[k] = binary_fit_working(x, work, targets_for(model.classes[k]), pk, {});
    to_raw(work, runs[k], pk.fit_intercept);
  });
  model.class_coefs.assign(k_count, {});
  model.class_intercepts.assign(k_count, 0.0);
  std::uint64_t most = 0;
  for (std::size_t k = 0; k < k_count; ++k) {
    model.class_coefs[k] = std::move(runs[k].weights);
    model.class_intercepts[k] = runs[k].intercept;
    most = std::max(most, runs[k].epochs);
  }
  // The runs stop independently, so the model reports the longest one.
  model.n_iter = most;
  model.coef.clear();
  model.intercept = 0.0;
}

namespace {

double binary_decision(const SgdClassifierModel& model, const linalg::MatrixView& x, std::size_t i) {
  return linalg::linalg_dot(x.row_span(i), model.coef) + model.intercept;
}

// Each index writes only its own element, so the parallel branch needs no lock. That would not
// hold for T = bool, whose vector packs several elements into one word.
template <class T, class F>
std::vector<T> per_row(std::size_t n, F&& f) {
  std::vector<T> out(n);
  if (n < kParallelRows) {
    for (std::size_t i = 0; i < n; ++i) out[i] = f(i);
  } else {
    linalg::for_each_index(n, [&](std::size_t i) { out[i] = f(i); });
  }
  return out;
}

}  // namespace

std::vector<double> sgd_classifier_decision_function(const SgdClassifierModel& model, const linalg::MatrixView& x) {
  const std::size_t n = x.n_rows;
  if (model.class_coefs.empty())
    return per_row<double>(n, [&](std::size_t i) { return binary_decision(model, x, i); });
  const std::size_t k_count = model.classes.size();
  // Scores lie row by row, one column per class: with three classes, row 2 and class 1 are at
  // index 7.
  std::vector<double> out(n * k_count, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < k_count && k < model.class_coefs.size(); ++k)
      out[i * k_count + k] = linalg::linalg_dot(x.row_span(i), model.class_coefs[k]) + model.class_intercepts[k];
  return out;
}

std::vector<std::int32_t> sgd_classifier_predict(const SgdClassifierModel& model, const linalg::MatrixView& x,
                                                 linalg::ScoreWatch* watch) {
  const std::size_t n = x.n_rows;
  if (n == 0) return {};
  if (model.classes.empty()) throw InputError(kNotFitted);
  const auto& classes = model.classes;
  const std::size_t k_count = classes.size();
  if (model.class_coefs.empty())
    return linalg::watched_rows<std::int32_t>(n, kParallelRows, watch, [&](std::size_t i, double& scores) {
      const double s = binary_decision(model, x, i);
      scores += s;
      // A score of exactly 0 gives the larger label, which training coded +1; NaN gives the
      // smaller one.
      return s >= 0.0 ? classes[k_count - 1] : classes[0];
    });
  return linalg::watched_rows<std::int32_t>(n, kParallelRows, watch, [&](std::size_t i, double& scores) {
    double best = -std::numeric_limits<double>::infinity();
    std::int32_t label = classes[0];
    for (std::size_t k = 0; k < k_count && k < model.class_coefs.size(); ++k) {
      const double s = linalg::linalg_dot(x.row_span(i), model.class_coefs[k]) + model.class_intercepts[k];
      scores += s;
      // A tie keeps the smaller label, and NaN scores are passed over.
      if (best < s) {
        best = s;
        label = classes[k];
      }
    }
    return label;
  });
}

}  // namespace zq::ml::linear
