// The help texts of the neighbour and naive Bayes classes: they name the
// constructors' parameters with their defaults.
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "bindings/python/ref.hpp"

namespace zq::ml {

namespace {

// The two k-nearest-neighbour texts differ only in the class name, the
// summary and the lines on predict and score.
std::string knn_doc(bool classifier) {
  // The text is assembled at run time, since the lines depend on the flag. Each list entry is one
  // line of the result, and an empty entry gives a blank line, so the entries carry no newline of
  // their own.
  return join_lines({classifier ? "KNeighborsClassifier(n_neighbors=5, weights='uniform')"
                                : "KNeighborsRegressor(n_neighbors=5, weights='uniform')",
                     "",
                     classifier ? "K-nearest neighbors classifier." : "K-nearest neighbors regressor.",
                     "",
                     "Parameters",
                     "----------",
                     "n_neighbors : int, optional",
                     "    Number of neighbors. Default 5.",
                     "weights : str, optional",
                     "    Weight function: 'uniform' or 'distance'. Default 'uniform'.",
                     "",
                     "Methods",
                     "-------",
                     "fit(X, y)",
                     "    Fit the model.",
                     classifier ? "predict(X) -> list[int]" : "predict(X) -> list[float]",
                     classifier ? "    Predict class labels." : "    Predict target values.",
                     "score(X, y) -> float",
                     classifier ? "    Return accuracy." : "    Return R^2."});
}

// The methods section the classifiers' texts share.
#define ZQ_CLASSIFIER_METHODS \
  "Methods\n-------\nfit(X, y)\n    Fit the model.\npredict(X) -> list[int]\n    Predict class labels.\nscore(X, y) -> float\n    Return accuracy."

// Rows are found by class name. The shared methods section is a macro because adjacent string
// literals are joined at compile time, which a named constant would not allow. It ends without a
// newline, so NearestCentroid adds one before its attributes. MultinomialNB spells the section out
// because its fit line also asks for non-negative values.
constexpr DocRow kDocs[] = {
    {"NearestCentroid",
        "NearestCentroid()\n"
        "\n"
        "Nearest centroid classifier (Euclidean distance).\n"
        "\n"
        ZQ_CLASSIFIER_METHODS "\n"
        "\n"
        "Attributes\n"
        "----------\n"
        "classes_ : list[int]\n"
        "    Unique class labels seen during fit."},
    {"GaussianNB",
        "GaussianNB(var_smoothing=1e-9)\n"
        "\n"
        "Naive Bayes classifier with Gaussian likelihood.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "var_smoothing : float, optional\n"
        "    Variance smoothing added to variance for numerical stability. Default 1e-9.\n"
        "\n"
        ZQ_CLASSIFIER_METHODS},
    {"BernoulliNB",
        "BernoulliNB(alpha=1.0, binarize=0.0)\n"
        "\n"
        "Bernoulli Naive Bayes for binary/boolean features.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "alpha : float, optional\n"
        "    Laplace/Lidstone smoothing. Default 1.0.\n"
        "binarize : float, optional\n"
        "    Threshold for binarizing features. Default 0.0.\n"
        "\n"
        ZQ_CLASSIFIER_METHODS},
    {"MultinomialNB",
        "MultinomialNB(alpha=1.0)\n"
        "\n"
        "Multinomial Naive Bayes for discrete count features.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "alpha : float, optional\n"
        "    Laplace/Lidstone smoothing. Default 1.0.\n"
        "\n"
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model. X must contain non-negative values.\n"
        "predict(X) -> list[int]\n"
        "    Predict class labels.\n"
        "score(X, y) -> float\n"
        "    Return accuracy."},
};

#undef ZQ_CLASSIFIER_METHODS

}  // namespace

// The returned pointer stays valid for the rest of the program: it points either into a static
// string or at a literal in kDocs. Callers must not free it.
const char* neighbors_bayes_doc_text(std::string_view class_name) {
  // Both texts are built once, on the first call, whichever class is asked for. They must be
  // static, because c_str() of a local string would dangle after the return.
  static const std::string regressor = knn_doc(false), classifier = knn_doc(true);
  // These two names are tested first because their texts are built by knn_doc and have no row in
  // kDocs.
  if (class_name == "KNeighborsRegressor") return regressor.c_str();
  if (class_name == "KNeighborsClassifier") return classifier.c_str();
  // The remaining classes depend on an exact match of the name, so a new class needs a row in
  // kDocs or a test above.
  return doc_text_in(kDocs, class_name);
}

PyObject* neighbors_bayes_doc_body(py::Call& call) {
  // The name comes from the instance's shape, which lets one body serve all six classes. The
  // spelling there has to agree with the names used above.
  return py::new_text(neighbors_bayes_doc_text(shaped(call.self()).shape->name));
}

}  // namespace zq::ml
