/*
 * Copies parameter values, looked up by name, into the naive Bayes models, and fits and predicts
 * one fold for GaussianNB.
 */
#include "ml/naive_bayes/bayes_params.hpp"

#include "ml/naive_bayes/bernoulli.hpp"
#include "ml/naive_bayes/gaussian.hpp"
#include "ml/naive_bayes/multinomial.hpp"

namespace zq::ml::naive_bayes {

void configure(GaussianNbModel& m, const Params& p) { m.var_smoothing = p.real("var_smoothing"); }
void configure(MultinomialNbModel& m, const Params& p) { m.alpha = p.real("alpha"); }
void configure(BernoulliNbModel& m, const Params& p) {
  m.alpha = p.real("alpha");
  m.binarize = p.real("binarize");
}

FoldPrediction gaussian_nb_fold(const Params& p, const FoldData& fold) {
  // The first callback fits on the fold's labels and the second predicts class labels; both take
  // the model generically and receive their rows as a matrix view.
  return fit_and_predict_fold<GaussianNbModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { fit_gaussian_nb(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) { return gaussian_nb_collect_class_predictions(m, x); });
}

}  // namespace zq::ml::naive_bayes
