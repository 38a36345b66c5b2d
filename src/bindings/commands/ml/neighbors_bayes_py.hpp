// The Python bodies of the nearest-neighbour, nearest-centroid and naive
// Bayes classes, named in their class rows.
#pragma once
#include "bindings/python/call.hpp"

namespace zq::ml {

// Gives each body the same signature, so the class rows can hold them as one kind of function
// pointer. The macro is undefined again below, so it doesn't leak into files that include this
// header.
#define ZQ_NB_BODY(name) PyObject* name(py::Call&)
ZQ_NB_BODY(knn_regressor_fit_body);
ZQ_NB_BODY(knn_regressor_predict_body);
ZQ_NB_BODY(knn_regressor_score_body);
ZQ_NB_BODY(knn_classifier_fit_body);
ZQ_NB_BODY(knn_classifier_predict_body);
ZQ_NB_BODY(knn_classifier_proba_body);
ZQ_NB_BODY(knn_classifier_score_body);
// Nearest centroid has no proba body, and neither has the regressor; the other classes have four
// bodies each.
ZQ_NB_BODY(nearest_centroid_fit_body);
ZQ_NB_BODY(nearest_centroid_predict_body);
ZQ_NB_BODY(nearest_centroid_score_body);
ZQ_NB_BODY(gaussian_nb_fit_body);
ZQ_NB_BODY(gaussian_nb_predict_body);
ZQ_NB_BODY(gaussian_nb_proba_body);
ZQ_NB_BODY(gaussian_nb_score_body);
ZQ_NB_BODY(bernoulli_nb_fit_body);
ZQ_NB_BODY(bernoulli_nb_predict_body);
ZQ_NB_BODY(bernoulli_nb_proba_body);
ZQ_NB_BODY(bernoulli_nb_score_body);
ZQ_NB_BODY(multinomial_nb_fit_body);
ZQ_NB_BODY(multinomial_nb_predict_body);
ZQ_NB_BODY(multinomial_nb_proba_body);
ZQ_NB_BODY(multinomial_nb_score_body);
#undef ZQ_NB_BODY

}  // namespace zq::ml
