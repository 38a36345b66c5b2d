/*
 * Fits a logistic model by L-BFGS and turns a fitted model into labels or probabilities.
 * logistic_fit moves the rows into centred, scaled working columns, then repeats: take a direction
 * from the gradient and the stored step pairs, halve the step until Objective reports enough
 * decrease, and store the new pair. Objective hands two classes to TwoClassLoss and treats other
 * counts with its own softmax. Both keep results of the last evaluation, so gradient() must follow
 * evaluate() at the same weights. The weights are converted back to raw columns at the end, and
 * row_label and logistic_predict_proba pick the two-class or per-class form by the class count.
 */
#include "ml/linear/logistic.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/kernels.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/linalg/working_columns.hpp"
#include "ml/linear/logistic_two_class.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zq::ml::linear {

namespace {

// The chunk size decides how floating-point sums are grouped, so changing it can alter the last
// bits of a fit and not just its speed.
constexpr std::size_t kChunk = 2048;
constexpr std::size_t kSerialGradientRows = 4095;
constexpr std::size_t kSerialPredictRows = 512;
constexpr std::size_t kHistory = 10;

// Adds the terms strictly from left to right over the shorter of the two lengths, so the result
// does not depend on threads.
double plain_dot(std::span<const double> a, std::span<const double> b) {
  const std::size_t n = std::min(a.size(), b.size());
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// max(v, floor) where a NaN v takes the floor.
double floor_at(double v, double floor) { return v > floor ? v : floor; }

// Everything a fit evaluates at a weight vector: evaluate() gives the loss
// at w and keeps what gradient() then needs at the same w.
class Objective {
 public:
  // penalty: the weight of the square of each column's coefficient (the
  // same for every class).
  Objective(const linalg::TwoPartRows& x, std::span<const std::int32_t> labels, const std::vector<std::int32_t>& classes,
            double inv_n, const std::vector<double>& penalty, bool fit_intercept)
      : x_(x), inv_n_(inv_n), penalty_(penalty), k_(classes.size()),
        two_(x, two_class_targets(x.n_rows, labels, classes), inv_n, penalty, fit_intercept) {
    // Two classes use the 0/1 targets held by two_. For other counts each label is turned into its
    // position in classes once, so that loss and gradient can index a row's own class directly.
    if (k_ != 2) {
      index_.resize(x.n_rows);
      for (std::size_t i = 0; i < x.n_rows; ++i)
        index_[i] = static_cast<std::size_t>(linalg::class_index(classes, labels[i]));
    }
  }

  bool two_class() const { return k_ == 2; }
  // Multiclass weights lie class after class, each block holding p coefficients and then the
  // intercept. With 3 classes and 4 columns there are 15 weights, and the intercept of class 1 is
  // at 1 * 5 + 4 = 9.
  std::size_t weight_count() const { return two_class() ? two_.weight_count() : k_ * (x_.n_cols + 1); }

  // `serial_rows` sums the multiclass rows one by one (the line-search
  // trials) instead of in chunk order.
  double evaluate(std::span<const double> w, bool serial_rows) {
    // Each call overwrites the state that gradient() reads, here or in two_, so a gradient has to
    // be taken before the next trial point is evaluated. The two-class path ignores serial_rows.
    if (two_class()) return two_.loss(w);
    probs_ = softmax_rows(w);
    return multinomial_loss(w, serial_rows);
  }

  std::vector<double> gradient(std::span<const double> w) const {
    return two_class() ? two_.gradient(w) : multinomial_gradient(w);
  }

 private:
  static std::vector<double> two_class_targets(std::size_t n, std::span<const std::int32_t> labels,
                                               const std::vector<std::int32_t>& classes) {
    // two_ is constructed for any class count; with other than two classes it gets no targets and
    // is not evaluated. The classes are sorted, so classes[1] is the larger label and gets target
    // 1.
    if (classes.size() != 2) return {};
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = labels[i] == classes[1] ? 1.0 : 0.0;
    return t;
  }

  double multinomial_loss(std::span<const double> w, bool serial_rows) const {
    const std::size_t n = x_.n_rows, p = x_.n_cols;
    // The floor keeps the logarithm finite when a row's own class has underflowed to probability
    // 0: such a row costs about 690.8 instead of infinity.
    auto term = [&](std::size_t i) { return -std::log(floor_at(probs_[i * k_ + index_[i]], 1e-300)); };
    double total = 0.0;
    if (serial_rows) {
      for (std::size_t i = 0; i < n; ++i) total += term(i);
    } else {
      total = chunked_sum(n, term);
    }
    double out = total * inv_n_;
    for (std::size_t k = 0; k < k_; ++k)
      for (std::size_t j = 0; j < p; ++j) {
        // j stops before p, so the intercept at the end of each class block is left out of the
        // penalty. The 0.5 makes the derivative simply penalty * v, the term multinomial_gradient
        // adds.
        const double v = w[k * (p + 1) + j];
        out = out + (0.5 * penalty_[j]) * v * v;
      }
    return out;
  }

  std::vector<double> multinomial_gradient(std::span<const double> w) const {
    const std::size_t n = x_.n_rows, p = x_.n_cols;
    std::vector<double> g(weight_count(), 0.0);
    const std::size_t stride = p + 1;
    // Adds the unscaled gradient of rows [begin, end) into acc, which must be zeroed and laid out
    // like the weights. Both the serial and the chunked path go through it.
    auto rows_into = [&](std::size_t begin, std::size_t end, double* acc) {
      for (std::size_t i = begin; i < end; ++i) {
        const double* row = x_.row(i);
        for (std::size_t k = 0; k < k_; ++k) {
          // Probability minus one for the row's own class, probability alone for the rest. Three
          // equal probabilities with own class 0 give -2/3, 1/3 and 1/3, which sum to zero.
          const double d = probs_[i * k_ + k] - (k == index_[i] ? 1.0 : 0.0);
          double* gk = acc + k * stride;
          for (std::size_t j = 0; j < p; ++j) gk[j] += row[j] * d;
          gk[p] += d;
        }
      }
    };
    if (n <= kSerialGradientRows) {
      rows_into(0, n, g.data());
    } else {
      // Each chunk fills its own vector, so no two tasks write to the same memory. The parts are
      // then added in one serial loop, which keeps the rounding independent of which chunk
      // finishes first.
      auto parts = linalg::map_blocks<std::vector<double>>(n, kChunk, [&](std::size_t begin, std::size_t end) {
        std::vector<double> part(g.size(), 0.0);
        rows_into(begin, end, part.data());
        return part;
      });
      for (const auto& part : parts)
        for (std::size_t i = 0; i < g.size(); ++i) g[i] += part[i];
    }
    for (std::size_t k = 0; k < k_; ++k) {
      // The mean's 1/n applies to the data part only; the penalty is already in units of the mean
      // loss.
      for (std::size_t j = 0; j < p; ++j) g[k * stride + j] = g[k * stride + j] * inv_n_ + penalty_[j] * w[k * stride + j];
      g[k * stride + p] = g[k * stride + p] * inv_n_;
    }
    return g;
  }

  // Sums f(i) over [0, n) in chunks of 2048 rows on the pool, the chunk sums
  // added in chunk order.
  template <class F>
  static double chunked_sum(std::size_t n, F&& f) {
    if (n == 0) return 0.0;
    auto parts = linalg::map_blocks<double>(n, kChunk, [&](std::size_t begin, std::size_t end) {
      double s = 0.0;
      for (std::size_t i = begin; i < end; ++i) s += f(i);
      return s;
    });
    double total = 0.0;
    for (double s : parts) total += s;
    return total;
  }

  // Returns an n by k_ table in row order. Each block writes only the entries of its own rows, so
  // the tasks share the table without locking.
  std::vector<double> softmax_rows(std::span<const double> w) const {
    const std::size_t n = x_.n_rows, p = x_.n_cols, stride = p + 1;
    if (k_ == 0) throw std::logic_error("softmax over zero classes");
    std::vector<double> probs(n * k_);
    linalg::for_blocks(n, kChunk, [&](std::size_t, std::size_t begin, std::size_t end) {
      std::vector<double> e(k_);
      for (std::size_t i = begin; i < end; ++i) {
        const double* row = x_.row(i);
        double m = -std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < k_; ++k) {
          const double* wk = w.data() + k * stride;
          double s = wk[p];
          for (std::size_t j = 0; j < p; ++j) s = s + wk[j] * row[j];
          e[k] = s;
          if (s > m) m = s;
        }
        double total = 0.0;
        for (std::size_t k = 0; k < k_; ++k) {
          // Subtracting the row's largest score leaves the quotients unchanged but makes the
          // largest exponential exactly 1, so finite scores cannot overflow and total is at least
          // 1. Scores 1000 and 999 become 1 and 0.368, giving 0.731 and 0.269, whereas exp(1000)
          // would be infinite.
          e[k] = std::exp(e[k] - m);
          total += e[k];
        }
        const double inv = 1.0 / total;
        for (std::size_t k = 0; k < k_; ++k) probs[i * k_ + k] = e[k] * inv;
      }
    });
    return probs;
  }

  linalg::TwoPartRows x_;
  double inv_n_;
  std::vector<double> penalty_;
  std::size_t k_;
  TwoClassLoss two_;
  std::vector<std::size_t> index_;
  std::vector<double> probs_;  // multiclass: P at the last evaluated w
};

}  // namespace

double stable_sigmoid(double v) {
  if (v >= 0.0) return 1.0 / (1.0 + std::exp(-v));
  const double e = std::exp(v);
  return e / (1.0 + e);
}

// Applies the inverse curvature estimate to g without forming a matrix. The lists must run from
// oldest to newest, with rho = 1 / (s . y). The result points uphill like g, so the caller
// subtracts it; with no history it is g itself. Example: s = 1, y = 2, rho = 0.5, g = 4 gives
// alpha = 2, q = 0, then 0 + 1 * (2 - 0) = 2, which is g divided by the curvature 2.
std::vector<double> lbfgs_two_loop(std::span<const double> g, const std::vector<std::vector<double>>& s_list,
                                   const std::vector<std::vector<double>>& y_list, std::span<const double> rho_list) {
  const std::size_t m = std::min({s_list.size(), y_list.size(), rho_list.size()});
  std::vector<double> q(g.begin(), g.end());
  std::vector<double> alpha(m);
  // Newest pair first; the second loop runs the other way and needs each alpha kept from here.
  // Testing before decrementing lets the unsigned index end at 0 without wrapping, also when m is
  // 0.
  for (std::size_t i = m; i-- > 0;) {
    alpha[i] = rho_list[i] * plain_dot(s_list[i], q);
    const std::size_t len = std::min(q.size(), y_list[i].size());
    for (std::size_t j = 0; j < len; ++j) q[j] = q[j] - alpha[i] * y_list[i][j];
  }
  // Scales the middle step by the curvature seen in the newest pair, so that a trial step of 1 is
  // usually a sensible length.
  double gamma = 1.0;
  if (m > 0) {
    const double yy = plain_dot(y_list[m - 1], y_list[m - 1]);
    if (yy > 0.0) gamma = plain_dot(s_list[m - 1], y_list[m - 1]) / yy;  // no absolute floor: y may be small in its units
  }
  for (double& v : q) v = gamma * v;
  for (std::size_t i = 0; i < m; ++i) {
    const double beta = rho_list[i] * plain_dot(y_list[i], q);
    const std::size_t len = std::min(q.size(), s_list[i].size());
    for (std::size_t j = 0; j < len; ++j) q[j] = q[j] + s_list[i][j] * (alpha[i] - beta);
  }
  return q;
}

namespace {

double max_abs(std::span<const double> g) {
  double m = 0.0;
  for (double v : g) m = std::fmax(m, std::fabs(v));  // NaN components are passed over
  return m;
}

}  // namespace

void logistic_fit(LogisticModel& model, const linalg::TwoPartRows& x, std::span<const std::int32_t> labels,
                  const Checkpoint& checkpoint) {
  require_labels(labels.size(), x.n_rows);
  model.classes = linalg::unique_sorted_labels(labels);
  const std::size_t n = x.n_rows, p = x.n_cols;
  const double inv_n = 1.0 / static_cast<double>(n);
  // C is the inverse of the penalty's strength. Since the loss is a mean, the penalty is divided
  // by n too: 100 rows and C = 1 give lambda = 0.01.
  const double lambda = inv_n / model.C;
  const bool two = model.classes.size() == 2;
  // Other class counts carry an intercept per class whatever fit_intercept says. This stride must
  // agree with Objective's weight layout, since the conversions to and from raw weights use it.
  const bool intercept = two ? model.fit_intercept : true;
  const std::size_t stride = p + (intercept ? 1 : 0);
  // The fit runs on the columns centred beside the intercepts the penalty
  // leaves alone (every class has one; two classes as fit_intercept says)
  // and scaled to the same starting curvature (1/4 for each coordinate), the
  // penalty weighted to match: the objective of the raw columns, at any
  // offset or unit.
  const linalg::WorkingColumns cols(x, intercept, 4.0 * lambda);
  const std::size_t blocks = two ? 1 : model.classes.size();
  std::vector<double> penalty(p);
  for (std::size_t j = 0; j < p; ++j) penalty[j] = lambda * cols.scale[j] * cols.scale[j];
  Objective obj(cols.rows(x), labels, model.classes, inv_n, penalty, model.fit_intercept);

  std::vector<double> w(obj.weight_count(), 0.0);  // working weights
  std::uint64_t o = 0;
  if (checkpoint) {
    // Checkpoints hold raw weights, so they are converted to working columns here. The step pairs
    // are not among what is restored: a resumed fit takes its first direction from the plain
    // gradient. Capping the count at max_iter means a finished count skips the loop.
    if (auto saved = checkpoint.load()) {
      if (saved->weights.size() == w.size()) w = cols.from_raw(saved->weights, blocks, stride);
      o = std::min(model.max_iter, saved->iteration);
    }
  }
  double f = obj.evaluate(w, false);
  std::vector<double> g = obj.gradient(w);
  // The gradient test is relative to where the fit started: the larger of
  // the starting gradient and the starting objective (in the working
  // coordinates both are free of the data's units; the objective is ln 2
  // for two classes at zero weights, so standardised data stop as before).
  const double g0 = std::fmax(max_abs(g), std::fabs(f));

  std::vector<std::vector<double>> s_hist, y_hist;
  std::vector<double> rho_hist;
  // Stands if the loop runs out of iterations; each early stop replaces it with the iteration it
  // stopped in.
  std::uint64_t n_iter = model.max_iter;
  std::vector<double> w_new(w.size()), d;
  sys::InterruptEvery interrupts;
  while (o < model.max_iter) {
    interrupts.add(static_cast<std::uint64_t>(n) * w.size());
    // Counted before anything else in the pass, so an iteration that only drops the history is
    // spent as well and the loop ends after at most max_iter passes.
    const std::uint64_t t = ++o;
    // A tol of zero or less turns this test off. With a single class and zero weights, loss and
    // gradient are both 0, so 0 <= 0 holds and the fit stops in iteration 1.
    if (model.tol > 0.0 && max_abs(g) <= model.tol * g0) {
      n_iter = t;
      break;
    }
    if (checkpoint && t % 5 == 0) checkpoint.save(cols.to_raw(w, blocks, stride), t);
    d = lbfgs_two_loop(g, s_hist, y_hist, rho_hist);
    double gd = plain_dot(g, d);
    // The step subtracts d, so the loss falls to first order only when g . d is positive. Writing
    // the test as a negation sends a NaN product here too.
    if (!(gd > 0.0)) {  // not a descent direction: start the history again from the gradient
      s_hist.clear();
      y_hist.clear();
      rho_hist.clear();
      d = g;
      gd = plain_dot(g, d);
    }

    // A point is taken only after its test: when no trial decreases the
    // loss enough, the fit stays where it is.
    double step = 1.0, f_new = 0.0;
    std::vector<double> g_new;
    bool accepted = false;
    int trial = 0;
    // Starts from the full step and halves it after each refusal, so the twentieth and smallest
    // trial uses 2^-19, about 1.9e-6.
    for (; trial < 20; ++trial) {
      for (std::size_t i = 0; i < w.size(); ++i) w_new[i] = w[i] - step * d[i];
      f_new = obj.evaluate(w_new, true);
      // Asks for at least 1e-4 of the decrease the slope predicts. With f = 0.6931, gd = 0.2 and
      // step = 0.5 the loss must reach 0.69309 or less. A NaN loss fails the comparison and so
      // shortens the step.
      if (f_new <= (step * -1e-4) * gd + f) {
        // Must come before another evaluate(), while obj still holds the state of w_new.
        g_new = obj.gradient(w_new);
        accepted = true;
        break;
      }
      step = step * 0.5;
    }
    if (!accepted) {
      // An empty history means d was the plain gradient, so there is no better direction left to
      // fall back on. Otherwise the pairs may be to blame, and the next pass retries from the same
      // w without them.
      if (s_hist.empty()) {  // not even the gradient lowers the loss: the optimum to rounding
        n_iter = t;
        break;
      }
      s_hist.clear();  // f and g are still those of w
      y_hist.clear();
      rho_hist.clear();
      continue;
    }

    std::vector<double> s(w.size()), y(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
      s[i] = w_new[i] - w[i];
      y[i] = g_new[i] - g[i];
    }
    const double sy = plain_dot(s, y);
    // Only a pair with positive s . y describes upward curvature and gives a positive rho, which
    // the two-loop direction relies on. Any other pair is dropped, while the move to w_new still
    // stands.
    if (sy > 0.0) {
      // The oldest pair leaves all three lists together, keeping them aligned by index and ordered
      // from oldest to newest.
      if (s_hist.size() == kHistory) {
        s_hist.erase(s_hist.begin());
        y_hist.erase(y_hist.begin());
        rho_hist.erase(rho_hist.begin());
      }
      s_hist.push_back(std::move(s));
      y_hist.push_back(std::move(y));
      rho_hist.push_back(1.0 / sy);
    }
    // Copied rather than moved, because the next line search writes into w_new by index and needs
    // its length.
    w = w_new;
    g = std::move(g_new);
    // A small decrease ends the fit only after a full step: after a
    // backtracked one it tells of a poor direction, not of the optimum.
    const double rel = std::fabs(f - f_new) / std::fmax(std::fmax(std::fabs(f), std::fabs(f_new)), 1.0);
    if (rel < 2.22e-9 && (trial == 0 || rel == 0.0)) {
      n_iter = t;
      break;
    }
    f = f_new;
  }
  // Reached by every way out of the loop, including running out of iterations, so a later fit does
  // not resume from this one's state.
  if (checkpoint) checkpoint.clear();

  w = cols.to_raw(w, blocks, stride);
  if (obj.two_class()) {
    // The two-class weights are one block with the intercept last, present only if it was fitted.
    // Clearing the per-class fields keeps results of an earlier multiclass fit from lingering.
    model.coef.assign(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(p));
    model.intercept = model.fit_intercept ? w[p] : 0.0;
    model.class_coefs.clear();
    model.class_intercepts.clear();
  } else {
    const std::size_t k_count = model.classes.size();
    model.class_coefs.assign(k_count, {});
    model.class_intercepts.assign(k_count, 0.0);
    for (std::size_t k = 0; k < k_count; ++k) {
      const auto first = w.begin() + static_cast<std::ptrdiff_t>(k * (p + 1));
      model.class_coefs[k].assign(first, first + static_cast<std::ptrdiff_t>(p));
      model.class_intercepts[k] = w[k * (p + 1) + p];
    }
  }
  model.n_iter = n_iter;
}

void logistic_fold_fit(LogisticModel& model, const linalg::TwoPartRows& x, std::span<const std::int32_t> labels) {
  logistic_fit(model, x, labels);
}

namespace {

// The label of one row, its scores added into `scores`.
std::int32_t row_label(const LogisticModel& model, std::span<const double> row, double& scores) {
  if (model.classes.size() == 2) {
    const double z = linalg::linalg_dot(row, model.coef) + model.intercept;
    scores += z;
    return z >= 0.0 ? model.classes[1] : model.classes[0];
  }
  const std::size_t m = std::min(model.class_coefs.size(), model.class_intercepts.size());
  std::size_t best = 0;
  double top = -std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < m; ++k) {
    const double score = model.class_intercepts[k] + linalg::linalg_dot(row, model.class_coefs[k]);
    scores += score;
    if (score > top) {
      best = k;
      top = score;
    }
  }
  // With no classes best is still 0 and 0 >= 0 holds, which is how an unfitted model is caught
  // before the lookup.
  if (best >= model.classes.size()) throw InputError(kNotFitted);
  return model.classes[best];
}

}  // namespace

std::int32_t logistic_predict_row(const LogisticModel& model, std::span<const double> row) {
  double scores = 0.0;
  return row_label(model, row, scores);
}

void logistic_predict_rows(const LogisticModel& model, const linalg::MatrixView& x, std::size_t start,
                           std::size_t end, std::span<std::int32_t> out) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  // The first condition guards the unsigned subtraction: with start 5 and end 3 it would wrap to a
  // huge length. Such a range simply writes nothing.
  if (end > start && out.size() < end - start) throw std::invalid_argument("output shorter than the row range");
  for (std::size_t i = start; i < end; ++i) out[i - start] = logistic_predict_row(model, x.row_span(i));
}

std::vector<std::int32_t> logistic_collect_class_predictions(const LogisticModel& model, const linalg::MatrixView& x,
                                                             std::size_t start, std::size_t end,
                                                             linalg::ScoreWatch* watch) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  std::vector<std::int32_t> out;
  double scores = 0.0;
  for (std::size_t i = start; i < end; ++i) out.push_back(row_label(model, x.row_span(i), scores));
  // The watch gets one sum for the whole range, noted once after the last row; an empty range
  // notes 0.
  if (watch) watch->note(scores);
  return out;
}

std::vector<std::int32_t> logistic_predict_labels(const LogisticModel& model, const linalg::MatrixView& x,
                                                  linalg::ScoreWatch* watch) {
  if (x.n_rows < kSerialPredictRows) return logistic_collect_class_predictions(model, x, 0, x.n_rows, watch);
  // Checked before rows go to the pool, so an unfitted model is refused up front. Smaller inputs
  // leave this to row_label.
  if (model.classes.empty()) throw InputError(kNotFitted);
  return linalg::watched_rows<std::int32_t>(
      x.n_rows, 0, watch, [&](std::size_t i, double& scores) { return row_label(model, x.row_span(i), scores); });
}

std::vector<std::int32_t> logistic_fold_predict(const LogisticModel& model, const linalg::MatrixView& x) {
  return logistic_predict_labels(model, x);
}

// Raw scores, not probabilities, in the order of model.classes. A model fitted on two classes has
// no per-class weights and yields an empty vector.
std::vector<double> logistic_rows_kernel(const LogisticModel& model, std::span<const double> row) {
  const std::size_t m = std::min(model.class_coefs.size(), model.class_intercepts.size());
  std::vector<double> out(m);
  for (std::size_t k = 0; k < m; ++k) out[k] = model.class_intercepts[k] + linalg::linalg_dot(row, model.class_coefs[k]);
  return out;
}

std::vector<std::vector<double>> logistic_proba_rows(const LogisticModel& model, const linalg::MatrixView& x,
                                                     std::size_t start, std::size_t end) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  std::vector<std::vector<double>> out;
  for (std::size_t i = start; i < end; ++i) {
    const double z = linalg::linalg_dot(x.row_span(i), model.coef) + model.intercept;
    // q belongs to classes[1], the larger label. A score of 0 gives [0.5, 0.5], and row_label
    // picks that same label.
    const double q = stable_sigmoid(z);
    out.push_back({1.0 - q, q});
  }
  return out;
}

std::vector<std::vector<double>> multinomial_softmax_rows(const LogisticModel& model, const linalg::MatrixView& x,
                                                          std::size_t start, std::size_t end) {
  if (end > x.n_rows) throw std::out_of_range("row past the end of X");
  std::vector<std::vector<double>> out;
  for (std::size_t i = start; i < end; ++i) {
    std::vector<double> scores = logistic_rows_kernel(model, x.row_span(i));
    if (!scores.empty()) {
      // Shifts by the largest score as softmax_rows does, for the same protection from overflow; a
      // single class with a finite score gives [1.0].
      double top = -std::numeric_limits<double>::infinity();
      for (double s : scores)
        if (s > top) top = s;
      double total = 0.0;
      for (double& s : scores) {
        s = std::exp(s - top);
        total += s;
      }
      for (double& s : scores) s = s / total;
    }
    out.push_back(std::move(scores));
  }
  return out;
}

std::vector<std::vector<double>> logistic_predict_proba(const LogisticModel& model, const linalg::MatrixView& x) {
  if (model.classes.size() == 2) return logistic_proba_rows(model, x, 0, x.n_rows);
  return multinomial_softmax_rows(model, x, 0, x.n_rows);
}

}  // namespace zq::ml::linear
