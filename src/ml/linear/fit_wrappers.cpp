/*
 * Surrounds the plain linear fits with the bookkeeping of the task store. A call goes through a
 * length check, then a fingerprint of span name, parameter text and data, then
 * cache::run_guarded_fit, which receives the algorithm as a closure writing into the caller's
 * model. When a checkpoint id is given, the same fingerprint also binds the StoreCheckpoints
 * object handed to the solver. Lasso skips the guard and calls the solver directly. Two scoring
 * functions at the end compare predictions with targets or labels.
 */
#include "ml/linear/fit_wrappers.hpp"

#include "ml/cache/checkpoint.hpp"
#include "ml/cache/fingerprint.hpp"
#include "ml/cache/fit_guard.hpp"
#include "ml/metrics/moments.hpp"

namespace zq::ml::linear {

namespace {

using cache::param_real;

// The task store's checkpoints, bound to one fit fingerprint so a fit never
// resumes from the weights of another fit.
class StoreCheckpoints final : public CheckpointPort {
 public:
  explicit StoreCheckpoints(std::uint64_t fingerprint) : fingerprint_(fingerprint) {}
  std::optional<SavedWeights> load(std::uint64_t id) override {
    auto c = cache::checkpoint_load(id, fingerprint_);
    if (!c) return std::nullopt;
    return SavedWeights{std::move(c->weights), c->iteration};
  }
  void save(std::uint64_t id, std::span<const double> weights, std::uint64_t iteration) override {
    cache::checkpoint_save(id, fingerprint_, weights, iteration);
  }
  void clear(std::uint64_t id) override { cache::checkpoint_clear(id); }

 private:
  std::uint64_t fingerprint_;
};

// The fingerprint of a fit that only its task record reads.
template <class Y>
std::uint64_t recorded_fingerprint(std::string_view span, std::string_view params, const linalg::MatrixView& x,
                                   std::span<const Y> y) {
  // Hashing reads the whole data, so it is passed as a callable and cache::fingerprint_if_recorded
  // decides whether to run it. The captures are references, so the callable must not be kept
  // beyond this call.
  return cache::fingerprint_if_recorded([&] { return fit_fingerprint(span, params, x, y); });
}

// A fit given a checkpoint id binds its checkpoints (kept in memory even
// without task records) to its fingerprint: made whenever one is given.
template <class Y>
std::uint64_t checkpointed_fingerprint(CheckpointId checkpoint_id, std::string_view span, std::string_view params,
                                       const linalg::MatrixView& x, std::span<const Y> y) {
  // The test asks whether an id is present, not whether it is nonzero, so a given id of 0 also
  // gets a full fingerprint.
  if (checkpoint_id) return fit_fingerprint(span, params, x, y);
  return recorded_fingerprint(span, params, x, y);
}

template <class Fit>
void guarded(std::string_view span, std::uint64_t fingerprint, Fit&& fit) {
  // The closure drops the guard object, so callers can pass a fit that takes no arguments and
  // leaves its result in the captured model.
  cache::run_guarded_fit(span, fingerprint, [&](cache::FitGuard&) { fit(); });
}

}  // namespace

// These texts are hashed into fingerprints, so a change of wording or number format gives the same
// fit a new fingerprint, and checkpoints saved under the old one no longer match.
std::string linear_regression_repr() { return "LinearRegression()"; }
std::string ridge_repr(double alpha) { return "Ridge(alpha=" + param_real(alpha) + ")"; }
std::string ridge_classifier_repr(double alpha) { return "RidgeClassifier(alpha=" + param_real(alpha) + ")"; }
std::string elastic_net_repr(double alpha, double l1_ratio) {
  return "ElasticNet(alpha=" + param_real(alpha) + ", l1_ratio=" + param_real(l1_ratio) + ")";
}
std::string lasso_repr(double alpha) { return "Lasso(alpha=" + param_real(alpha) + ")"; }
std::string logistic_regression_repr(double C) { return "LogisticRegression(C=" + param_real(C) + ")"; }
std::string sgd_regressor_repr() { return "SGDRegressor()"; }
std::string sgd_classifier_repr() { return "SGDClassifier()"; }
std::string linear_svc_repr(double C) { return "LinearSVC(C=" + param_real(C) + ")"; }
std::string linear_svr_repr(double C) { return "LinearSVR(C=" + param_real(C) + ")"; }

namespace {

// The stopping rules (max_iter, tol) stay out: a fit that resumes with another
// budget continues the same model.
std::string intercept_setting(bool fit_intercept) { return std::string(" fit_intercept=") + (fit_intercept ? "1" : "0"); }

}  // namespace

// The penalty settings are in the repr already, so the caller must build repr from this same
// model; only the intercept setting is added, as fit_intercept=1 or fit_intercept=0.
std::string checkpoint_params_text(std::string_view repr, const ElasticNetModel& m) {
  return std::string(repr) + intercept_setting(m.fit_intercept);
}

std::string checkpoint_params_text(std::string_view repr, const LogisticModel& m) {
  return std::string(repr) + intercept_setting(m.fit_intercept);
}

// SGDRegressor() shows none of its settings, so the loss name, alpha, eta0 and epsilon are written
// out here; without them two fits with different losses on the same data would share a
// fingerprint.
std::string checkpoint_params_text(std::string_view repr, const SgdRegressorModel& m) {
  return std::string(repr) + " loss=" + sgd_regressor_loss_name(m.loss) + ", alpha=" + param_real(m.alpha) +
         ", eta0=" + param_real(m.eta0) + ", epsilon=" + param_real(m.epsilon) + "," +
         intercept_setting(m.fit_intercept);
}

std::string checkpoint_params_text(std::string_view repr, const SgdClassifierModel& m) {
  return std::string(repr) + " loss=" + sgd_classifier_loss_name(m.loss) + ", alpha=" + param_real(m.alpha) +
         ", eta0=" + param_real(m.eta0) + "," + intercept_setting(m.fit_intercept);
}

std::uint64_t fit_fingerprint(std::string_view span, std::string_view params, const linalg::MatrixView& x,
                              std::span<const double> targets) {
  // The row and column counts go in beside the flat values, so that six numbers laid out as 2 x 3
  // can be told apart from the same six as 3 x 2.
  return cache::Fingerprint(span).text(params).matrix({x.values, x.size()}, x.n_rows, x.n_cols).targets(targets).finish();
}

std::uint64_t fit_fingerprint(std::string_view span, std::string_view params, const linalg::MatrixView& x,
                              std::span<const std::int32_t> labels) {
  return cache::Fingerprint(span).text(params).matrix({x.values, x.size()}, x.n_rows, x.n_cols).labels(labels).finish();
}

void tracked_ols_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  // Too few targets must end the call here, before the data is hashed or a guarded run begins.
  require_targets(y.size(), x.n_rows);
  const char* span = "PyLinearRegression.fit";
  guarded(span, recorded_fingerprint(span, linear_regression_repr(), x, y), [&] { ols_fit(model, x, y); });
}

void tracked_ridge_fit(RidgeModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  const char* span = "PyRidge.fit";
  guarded(span, recorded_fingerprint(span, ridge_repr(model.alpha), x, y), [&] { ridge_fit(model, x, y); });
}

void tracked_ridge_classifier_fit(RidgeClassifierModel& model, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  const char* span = "PyRidgeClassifier.fit";
  guarded(span, recorded_fingerprint(span, ridge_classifier_repr(model.ridge.alpha), x, labels),
          [&] { ridge_classifier_fit(model, x, labels); });
}

void tracked_elastic_net_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                             CheckpointId checkpoint_id) {
  require_targets(y.size(), x.n_rows);
  const char* span = "ElasticNet.fit";
  const std::uint64_t fp = checkpointed_fingerprint(checkpoint_id, span, checkpoint_params_text(elastic_net_repr(model.alpha, model.l1_ratio), model), x, y);
  // The store has to outlive the guarded call, since cp is given only its address. Without an id
  // it is still built, but cp stays empty and the solver never reaches it.
  StoreCheckpoints store(fp);
  const Checkpoint cp = checkpoint_id ? Checkpoint{&store, *checkpoint_id} : Checkpoint{};
  guarded(span, fp, [&] { elastic_net_fit(model, x, y, cp); });
}

void tracked_lasso_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                       CheckpointId checkpoint_id) {
  require_targets(y.size(), x.n_rows);
  // Set after the length check, so refused input leaves the model as it was, and before the
  // branch, because the solver takes the ratio from the model on both paths. The caller's model
  // keeps the 1.0 afterwards.
  model.l1_ratio = 1.0;
  // Without an id nothing would use a fingerprint, so the cost of hashing the data is skipped.
  if (!checkpoint_id) {
    elastic_net_fit(model, x, y);
    return;
  }
  // Span name and repr both differ from those of ElasticNet, so a Lasso and an ElasticNet with
  // l1_ratio 1 get separate fingerprints although they pose the same problem.
  StoreCheckpoints store(fit_fingerprint("Lasso.fit", checkpoint_params_text(lasso_repr(model.alpha), model), x, y));
  elastic_net_fit(model, x, y, Checkpoint{&store, *checkpoint_id});
}

void tracked_logistic_fit(LogisticModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels,
                          CheckpointId checkpoint_id) {
  require_labels(labels.size(), x.n_rows);
  const char* span = "LogisticRegression.fit";
  const std::uint64_t fp = checkpointed_fingerprint(checkpoint_id, span, checkpoint_params_text(logistic_regression_repr(model.C), model), x, labels);
  StoreCheckpoints store(fp);
  const Checkpoint cp = checkpoint_id ? Checkpoint{&store, *checkpoint_id} : Checkpoint{};
  guarded(span, fp, [&] { logistic_fit(model, x, labels, cp); });
}

void tracked_sgd_regressor_fit(SgdRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y,
                               CheckpointId checkpoint_id) {
  // An empty matrix with no targets agrees in length, so the check below would have nothing to
  // object to; zero rows are refused first, with their own message.
  if (x.n_rows == 0) throw InputError(kNoRows);
  require_targets(y.size(), x.n_rows);
  const char* span = "SGDRegressor.fit";
  const std::uint64_t fp = checkpointed_fingerprint(checkpoint_id, span, checkpoint_params_text(sgd_regressor_repr(), model), x, y);
  StoreCheckpoints store(fp);
  const Checkpoint cp = checkpoint_id ? Checkpoint{&store, *checkpoint_id} : Checkpoint{};
  guarded(span, fp, [&] { sgd_regressor_fit(model, x, y, cp); });
}

void tracked_sgd_classifier_fit(SgdClassifierModel& model, const linalg::MatrixView& x,
                                std::span<const std::int32_t> labels, CheckpointId checkpoint_id) {
  if (x.n_rows == 0) throw InputError(kNoRows);
  require_labels(labels.size(), x.n_rows);
  const char* span = "SGDClassifier.fit";
  const std::uint64_t fp = checkpointed_fingerprint(checkpoint_id, span, checkpoint_params_text(sgd_classifier_repr(), model), x, labels);
  StoreCheckpoints store(fp);
  const Checkpoint cp = checkpoint_id ? Checkpoint{&store, *checkpoint_id} : Checkpoint{};
  guarded(span, fp, [&] { sgd_classifier_fit(model, x, labels, cp); });
}

void tracked_linear_svc_fit(svm::LinearSvcModel& model, const linalg::MatrixView& x,
                            std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  const char* span = "PyLinearSVC.fit";
  guarded(span, recorded_fingerprint(span, linear_svc_repr(model.C), x, labels),
          [&] { svm::linear_svc_fit(model, x, labels); });
}

void tracked_linear_svr_fit(svm::LinearSvrModel& model, const linalg::MatrixView& x, std::span<const double> y) {
  require_targets(y.size(), x.n_rows);
  const char* span = "PyLinearSVR.fit";
  guarded(span, recorded_fingerprint(span, linear_svr_repr(model.C), x, y), [&] { svm::linear_svr_fit(model, x, y); });
}

double r2_score_leading(std::span<const double> pred, std::span<const double> y) {
  // The arguments change places because R^2 is not symmetric. For y = 1, 3 and pred = 1, 2 the
  // squared error is 1 against a spread of 2, giving 0.5; swapped, it would be 1 against 0.5,
  // giving -1.
  return metrics::coefficient_of_determination(y, pred);
}

double accuracy_leading(std::span<const std::int32_t> pred, std::span<const std::int32_t> y) {
  // Surplus entries on either side are ignored: pred = 1, 0, 1 against y = 1, 1 compares two
  // pairs, finds one hit and returns 0.5.
  const std::size_t n = std::min(pred.size(), y.size());
  if (n == 0) return 0.0;
  std::size_t hits = 0;
  for (std::size_t i = 0; i < n; ++i) hits += pred[i] == y[i];
  return static_cast<double>(hits) / static_cast<double>(n);
}

}  // namespace zq::ml::linear
