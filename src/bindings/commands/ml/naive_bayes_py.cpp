// Python bodies of GaussianNB, BernoulliNB and MultinomialNB. The parameters
// are copied into the model at each fit (the learners read them there);
// attributes read the model as the last fit left it.
#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "ml/linalg/class_table.hpp"
#include "ml/naive_bayes/bernoulli.hpp"
#include "ml/naive_bayes/gaussian.hpp"
#include "ml/naive_bayes/bayes_params.hpp"
#include "ml/naive_bayes/multinomial.hpp"

namespace zq::ml {

using py::Call;
namespace bayes = naive_bayes;

namespace {

// The Gaussian means and the multinomial log probabilities sum every value
// of X by class, so they are finite only when X was (see fit_proving); the
// Bernoulli fit only compares values with its threshold.
struct GaussianState : LearnedState {
  // The proof runs one way. A true result means X was finite, but a false one doesn't mean X was
  // bad, because a sum of large finite values can itself overflow to infinity.
  static bool fit_proves(const bayes::GaussianNbModel& m) { return all_finite(m.theta); }
  bayes::GaussianNbModel model;
};
// There is no fit_proves here because a comparison hides bad values. An infinity lands on one side
// of the threshold and a NaN compares false, so the fitted numbers look normal whatever X held.
struct BernoulliState : LearnedState {
  bayes::BernoulliNbModel model;
};
struct MultinomialState : LearnedState {
  // As with the Gaussian means, finite log probabilities vouch for X, while a non-finite one
  // leaves the question open.
  static bool fit_proves(const bayes::MultinomialNbModel& m) { return all_finite(m.feature_log_prob); }
  bayes::MultinomialNbModel model;
};

PyObject* gaussian_theta(const bayes::GaussianNbModel& m) { return float_rows(bayes::gaussian_nb_collect_theta(m)); }
// The variances sit in one flat array with n_features values to a class, so they are cut into one
// row per class before the nested list is built. With 3 classes and 4 features, 12 values become 3
// rows of 4.
PyObject* gaussian_var(const bayes::GaussianNbModel& m) {
  std::vector<std::vector<double>> rows;
  linalg::copy_matrix_rows_into_vecs_4(0, m.classes.size(), m.n_features, m.var, rows);
  return float_rows(rows);
}
PyObject* gaussian_prior(const bayes::GaussianNbModel& m) { return float_list(m.class_prior); }

// The readers are passed as template arguments, so each row holds a plain function with nothing
// captured and the table can be constexpr.
constexpr py::GetterRow kGaussianGetters[] = {{"classes_", classes_getter<GaussianState>},
                                              {"theta_", learned_getter<GaussianState, gaussian_theta>},
                                              {"var_", learned_getter<GaussianState, gaussian_var>},
                                              {"class_prior_", learned_getter<GaussianState, gaussian_prior>}};
// The null stands where Pipeline puts its method table. The methods of this class are the free
// functions at the end of the file, which its class row names.
py::ClassMembers gaussian_members{"GaussianNB", nullptr, kGaussianGetters};
ZQ_REGISTER_CLASS_MEMBERS(gaussian_members);

// BernoulliNB exposes its classes and none of its fitted numbers. A further attribute needs a
// reader like gaussian_theta and a row here.
constexpr py::GetterRow kBernoulliGetters[] = {{"classes_", classes_getter<BernoulliState>}};
py::ClassMembers bernoulli_members{"BernoulliNB", nullptr, kBernoulliGetters};
ZQ_REGISTER_CLASS_MEMBERS(bernoulli_members);

constexpr py::GetterRow kMultinomialGetters[] = {{"classes_", classes_getter<MultinomialState>}};
py::ClassMembers multinomial_members{"MultinomialNB", nullptr, kMultinomialGetters};
ZQ_REGISTER_CLASS_MEMBERS(multinomial_members);

// predict, predict_proba and score of one model through its learners; a
// predict core that takes a score watch is given one (see watches_scores).
template <class State, auto Predict, auto Proba>
struct Bodies {
  // Decided at compile time from the type of Predict. A function pointer type carries no default
  // arguments, so a core declared with a defaulted watch still counts as taking three, and must be
  // handed the third one explicitly.
  static constexpr bool watched =
      std::is_invocable_v<decltype(Predict), const decltype(State::model)&, const linalg::MatrixView&, linalg::ScoreWatch*>;
  // The two branches return lambdas of different types, so this has to be if constexpr. With a
  // plain if, the return types would clash and the call that doesn't fit Predict would fail to
  // compile.
  static auto labels() {
    if constexpr (watched)
      return [](auto& m, auto& v, linalg::ScoreWatch* w) { return Predict(m, v, w); };
    else
      return [](auto& m, auto& v) { return Predict(m, v); };
  }
  // Makes the same choice as labels(), but turns the labels into a Python array inside the lambda.
  // The lambda's own parameter list shows predict_with whether a watch is wanted.
  static PyObject* predict(Call& call) {
    if constexpr (watched)
      return predict_with<State>(call, [](auto& m, auto v, linalg::ScoreWatch* w) { return label_array(Predict(m, v, w)); });
    else
      return predict_with<State>(call, [](auto& m, auto v) { return label_array(Predict(m, v)); });
  }
  static PyObject* proba(Call& call) {
    // Proba returns one flat run of values, so the shape has to be given with it: rows of the
    // query by classes of the model. For 5 rows and 3 classes that is 15 values in a 5 by 3 array.
    return predict_with<State>(call,
                               [](auto& m, auto v) { return flat_proba_array(Proba(m, v), v.n_rows, m.classes.size()); });
  }
  static PyObject* score(Call& call) {
    // Scoring takes the raw labels from the learner, so no Python array of predictions is built
    // just to be compared with y.
    return classifier_score<State>(call, false, labels());
  }
};

using GaussianBodies = Bodies<GaussianState, bayes::gaussian_nb_predict, bayes::gaussian_nb_predict_proba>;
using BernoulliBodies = Bodies<BernoulliState, bayes::bernoulli_nb_predict, bayes::bernoulli_nb_predict_proba>;
using MultinomialBodies = Bodies<MultinomialState, bayes::multinomial_nb_predict, bayes::multinomial_nb_predict_proba>;

}  // namespace

PyObject* gaussian_nb_fit_body(Call& call) {
  // configure is called for three model types, so its bare name can't be passed as a deduced
  // argument; the generic lambda lets the model's type pick the right one. The fit core has a
  // single type and is passed directly. The last lambda ties the length of y to the rows of X.
  return fit_body<GaussianState, true>(
      call, [](auto& m, const Params& p) { bayes::configure(m, p); }, bayes::fit_gaussian_nb,
      [](const auto& x, const auto& y) { require_labels(y.size(), x.n_rows); });
}
// No parameters are copied on this path, unlike the nearest-neighbour bodies. A var_smoothing
// changed after a fit therefore waits for the next fit.
PyObject* gaussian_nb_predict_body(Call& call) { return GaussianBodies::predict(call); }
PyObject* gaussian_nb_proba_body(Call& call) { return GaussianBodies::proba(call); }
PyObject* gaussian_nb_score_body(Call& call) { return GaussianBodies::score(call); }

PyObject* bernoulli_nb_fit_body(Call& call) {
  // alpha and binarize both reach the model through configure, so the threshold that a prediction
  // finds in the model is the one from the last fit.
  return fit_body<BernoulliState, true>(
      call,
      [](auto& m, const Params& p) { bayes::configure(m, p); },
      bayes::fit_bernoulli_nb, [](const auto& x, const auto& y) { require_labels(y.size(), x.n_rows); });
}
PyObject* bernoulli_nb_predict_body(Call& call) { return BernoulliBodies::predict(call); }
PyObject* bernoulli_nb_proba_body(Call& call) { return BernoulliBodies::proba(call); }
PyObject* bernoulli_nb_score_body(Call& call) { return BernoulliBodies::score(call); }

PyObject* multinomial_nb_fit_body(Call& call) {
  // The length check here is require_targets, as in NearestCentroid, where the other two Bayes
  // fits call require_labels. Keep the difference when copying one of these bodies.
  return fit_body<MultinomialState, true>(call, [](auto& m, const Params& p) { bayes::configure(m, p); },
                                          bayes::multinomial_nb_fit,
                                          [](const auto& x, const auto& y) { require_targets(y.size(), x.n_rows); });
}
PyObject* multinomial_nb_predict_body(Call& call) { return MultinomialBodies::predict(call); }
PyObject* multinomial_nb_proba_body(Call& call) { return MultinomialBodies::proba(call); }
PyObject* multinomial_nb_score_body(Call& call) { return MultinomialBodies::score(call); }

}  // namespace zq::ml
