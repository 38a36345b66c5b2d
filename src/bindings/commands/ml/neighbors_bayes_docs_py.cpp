// The help texts of the neighbour and naive Bayes classes, word for word.
// They name parameters and attributes the classes do not have (algorithm,
// leaf_size, n_jobs, metric, centroids_): the constructors and attributes
// decide what exists.
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "bindings/python/ref.hpp"

namespace zq::ml {

namespace {

struct DocRow {
  const char* name;
  const char* text;
};

constexpr DocRow kDocs[] = {
    {"KNeighborsRegressor",
        "KNeighborsRegressor(n_neighbors=5, weights='uniform', algorithm='auto', leaf_size=30, n_jobs=1)\n"
        "\n"
        "K-nearest neighbors regressor.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "n_neighbors : int, optional\n"
        "    Number of neighbors. Default 5.\n"
        "weights : str, optional\n"
        "    Weight function: 'uniform' or 'distance'. Default 'uniform'.\n"
        "algorithm : str, optional\n"
        "    Algorithm: 'auto', 'ball_tree', 'kd_tree', or 'brute'. Default 'auto'.\n"
        "leaf_size : int, optional\n"
        "    Leaf size for BallTree/KDTree. Default 30.\n"
        "n_jobs : int, optional\n"
        "    Parallel jobs. Default 1.\n"
        "\n"
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model.\n"
        "predict(X) -> list[float]\n"
        "    Predict target values.\n"
        "score(X, y) -> float\n"
        "    Return R^2."},
    {"KNeighborsClassifier",
        "KNeighborsClassifier(n_neighbors=5, weights='uniform', algorithm='auto', leaf_size=30, n_jobs=1)\n"
        "\n"
        "K-nearest neighbors classifier.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "n_neighbors : int, optional\n"
        "    Number of neighbors. Default 5.\n"
        "weights : str, optional\n"
        "    Weight function: 'uniform' or 'distance'. Default 'uniform'.\n"
        "algorithm : str, optional\n"
        "    Algorithm: 'auto', 'ball_tree', 'kd_tree', or 'brute'. Default 'auto'.\n"
        "leaf_size : int, optional\n"
        "    Leaf size for BallTree/KDTree. Default 30.\n"
        "n_jobs : int, optional\n"
        "    Parallel jobs. Default 1.\n"
        "\n"
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model.\n"
        "predict(X) -> list[int]\n"
        "    Predict class labels.\n"
        "score(X, y) -> float\n"
        "    Return accuracy."},
    {"NearestCentroid",
        "NearestCentroid(metric='euclidean')\n"
        "\n"
        "Nearest centroid classifier.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "metric : str, optional\n"
        "    Distance metric: 'euclidean' or 'manhattan'. Default 'euclidean'.\n"
        "\n"
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model.\n"
        "predict(X) -> list[int]\n"
        "    Predict class labels.\n"
        "score(X, y) -> float\n"
        "    Return accuracy.\n"
        "\n"
        "Attributes\n"
        "----------\n"
        "centroids_ : ndarray\n"
        "    Class centroid coordinates.\n"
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
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model.\n"
        "predict(X) -> list[int]\n"
        "    Predict class labels.\n"
        "score(X, y) -> float\n"
        "    Return accuracy."},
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
        "Methods\n"
        "-------\n"
        "fit(X, y)\n"
        "    Fit the model.\n"
        "predict(X) -> list[int]\n"
        "    Predict class labels.\n"
        "score(X, y) -> float\n"
        "    Return accuracy."},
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

}  // namespace

const char* neighbors_bayes_doc_text(std::string_view class_name) {
  for (const DocRow& row : kDocs)
    if (class_name == row.name) return row.text;
  return "";
}

PyObject* neighbors_bayes_doc_body(py::Call& call) {
  return py::new_text(neighbors_bayes_doc_text(shaped(call.self()).shape->name));
}

}  // namespace zq::ml
