// The metric functions of the machine-learning module: argument reading in
// the order each function fixes, then one native core.
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/commands/ml/metric_inputs_py.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "ml/metrics/classification/ranking.hpp"
#include "ml/metrics/classification/report.hpp"
#include "ml/metrics/classification/scores.hpp"
#include "ml/metrics/clustering/clustering.hpp"
#include "ml/metrics/regression/regression.hpp"

#include <optional>
#include <string>

namespace zq::ml {

namespace mt = zq::ml::metrics;
using py::Call;

namespace {

PyObject* score(double v) { return py::new_float(v); }

// Runs a core; input it cannot score becomes ValueError.
template <class F>
auto scored(F&& f) {
  // Only MetricInputError is translated; any other exception passes through unchanged. The result
  // is returned by value, so it does not depend on the lambda's captures.
  try {
    return f();
  } catch (const mt::MetricInputError& e) {
    py::raise_value_error(e.what());
  }
}

// The label vectors are needed as well as the text, so callers must read both before they come
// here. The choice carries the averaging mode together with the positive label, and the cores take
// the two side by side.
mt::ModeChoice mode_from(std::string_view average, mt::Labels t, mt::Labels p) {
  std::optional<mt::ModeChoice> choice = mt::average_mode_from_text(average, t, p);
  if (!choice) py::raise_value_error(mt::average_refusal(average));
  return *choice;
}

// Keeps the storage behind both spans alive; it must stay in scope until the core has returned.
struct LabelPair {
  LabelView t, p;
};
// Both label vectors, in signature order.
LabelPair read_labels(Call& call, const char* a = "y_true", const char* b = "y_pred") {
  // Two statements rather than one expression, so that when both arguments are bad the error is
  // about the first one named.
  LabelPair out;
  out.t = metric_labels(call, a);
  out.p = metric_labels(call, b);
  return out;
}

struct TargetPair {
  DoubleView t, p;
};
std::string shape_text(PyArrayObject* a);

// The array's shape when it holds more than one column (a column vector
// (n, 1) reads as its values), else nothing.
std::optional<std::string> several_columns(PyObject* o) {
  py::Ref array = numpy_array_like(o);
  if (!array && py::is_ndarray(o)) array = py::Ref::borrow(o);
  if (!array) return std::nullopt;
  auto* a = reinterpret_cast<PyArrayObject*>(array.get());
  // Shapes (150,) and (150, 1) give nothing and count as one value per sample. (150, 3) gives its
  // text, and so does (1, 5), which has five columns. A plain list never gets this far and is left
  // to the later conversion.
  if (PyArray_NDIM(a) <= 1 || (PyArray_NDIM(a) == 2 && PyArray_DIM(a, 1) == 1)) return std::nullopt;
  return shape_text(a);
}

// A regression metric pairs y_true and y_pred value by value: targets of
// several outputs are refused naming both shapes.
void require_single_output(Call& call) {
  // Both arguments are examined before either is refused, so that one message can describe the two
  // together.
  const std::optional<std::string> t = several_columns(call.arg("y_true"));
  const std::optional<std::string> p = several_columns(call.arg("y_pred"));
  if (!t && !p) return;
  // The argument that is acceptable by itself still has to be described, so its shape is looked up
  // here. A (150, 3) array paired with a list reads "got (150, 3) and a sequence".
  auto shape_of = [](PyObject* o, const std::optional<std::string>& wide) {
    if (wide) return *wide;
    py::Ref array = numpy_array_like(o);
    if (!array && py::is_ndarray(o)) array = py::Ref::borrow(o);
    return array ? shape_text(reinterpret_cast<PyArrayObject*>(array.get())) : std::string("a sequence");
  };
  py::raise_value_error("y_true and y_pred must each hold one value per sample (1-D arrays of the same length): got " +
                        shape_of(call.arg("y_true"), t) + " and " + shape_of(call.arg("y_pred"), p) +
                        "; targets of several outputs are scored one column at a time");
}

TargetPair read_targets(Call& call) {
  // Runs before any conversion; otherwise a matrix would be met by model_targets_view, which sees
  // one argument at a time and could not name both shapes.
  require_single_output(call);
  TargetPair out;
  out.t = model_targets_view(call.arg("y_true"), "y_true");
  out.p = model_targets_view(call.arg("y_pred"), "y_pred");
  return out;
}

// The average text is read before the labels, which decides the error a caller sees when several
// arguments are bad; fbeta_score_body reads the labels first. The mode is resolved last because it
// depends on the labels.
template <double (*Core)(mt::Labels, mt::Labels, mt::AverageMode, int64_t)>
PyObject* averaged(Call& call) {
  std::string average(call.text("average"));
  LabelPair l = read_labels(call);
  mt::ModeChoice m = mode_from(average, l.t, l.p);
  return score(scored([&] { return Core(l.t, l.p, m.mode, m.pos_label); }));
}

template <double (*Core)(mt::Labels, mt::Labels)>
PyObject* label_score(Call& call) {
  LabelPair l = read_labels(call);
  return score(scored([&] { return Core(l.t, l.p); }));
}

// A contiguous 1-D float64 array, read in place; null for anything else.
PyArrayObject* float_labels_in_place(PyObject* o) {
  if (!py::is_ndarray(o)) return nullptr;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  // Each condition protects the raw pointer read in doubles_of. A strided slice such as a[::2], a
  // float32 array or one in foreign byte order gives null and takes the general path. The returned
  // pointer is borrowed and holds no reference of its own.
  if (PyArray_NDIM(a) != 1 || PyArray_TYPE(a) != NPY_DOUBLE || !PyArray_ISCARRAY_RO(a) || !PyArray_ISNOTSWAPPED(a))
    return nullptr;
  return a;
}

std::span<const double> doubles_of(PyArrayObject* a) {
  return {static_cast<const double*>(PyArray_DATA(a)), static_cast<size_t>(PyArray_DIM(a, 0))};
}

// The scores that count equal pairs: labels held as floats are compared as
// they are, without a copy as integers, when every value stands for a label
// and the lengths agree; anything else takes the general reading, which
// answers the same or refuses in its words.
template <double (*Core)(mt::Labels, mt::Labels), double (*FromEqual)(uint64_t, uint64_t)>
PyObject* equality_score(Call& call) {
  // y_pred is inspected only once y_true has qualified, since the shortcut needs both.
  PyArrayObject* t = float_labels_in_place(call.arg("y_true"));
  PyArrayObject* p = t ? float_labels_in_place(call.arg("y_pred")) : nullptr;
  // Empty arrays are kept out because FromEqual divides by the length. Unequal lengths and empty
  // input go to label_score, where the core decides the answer or the error.
  if (p != nullptr && PyArray_DIM(t, 0) == PyArray_DIM(p, 0) && PyArray_DIM(t, 0) > 0)
    if (const std::optional<uint64_t> equal = mt::equal_float_label_pairs(doubles_of(t), doubles_of(p)))
      return score(FromEqual(*equal, static_cast<uint64_t>(PyArray_DIM(t, 0))));
  return label_score<Core>(call);
}

// Needs n above zero, which the length test in equality_score ensures. With 3 equal pairs out of 4
// the result is 0.75.
double share_equal(uint64_t equal, uint64_t n) { return static_cast<double>(equal) / static_cast<double>(n); }
// The subtraction is done on integers, so only the division rounds: 9 equal of 10 gives 1 / 10 =
// 0.1.
double share_unequal(uint64_t equal, uint64_t n) { return static_cast<double>(n - equal) / static_cast<double>(n); }
// Rounds twice, so the last digits can differ from share_unequal: 9 equal of 10 gives 1.0 - 0.9 =
// 0.09999999999999998. The two are therefore not interchangeable where results are compared
// exactly.
double one_minus_share_equal(uint64_t equal, uint64_t n) { return 1.0 - share_equal(equal, n); }

template <double (*Core)(mt::Targets, mt::Targets)>
PyObject* target_score(Call& call) {
  TargetPair t = read_targets(call);
  return score(scored([&] { return Core(t.t, t.p); }));
}

// "(150, 3)": an array's shape as NumPy writes it.
std::string shape_text(PyArrayObject* a) {
  std::string out = "(";
  for (int d = 0; d < PyArray_NDIM(a); ++d) out += (d ? ", " : "") + std::to_string(PyArray_DIM(a, d));
  // One dimension needs the trailing comma of a Python one-item tuple, as in "(5,)"; an array with
  // no dimensions gives "()".
  return out + (PyArray_NDIM(a) == 1 ? ",)" : ")");
}

// What a caller with a matrix in hand gives instead.
std::string probability_column(std::string_view name) {
  return "for the class probabilities of predict_proba, give the column of the positive class, such as " +
         std::string(name) + "[:, 1]";
}
// The argument name is not used, but the parameter must stay: score_vector takes this function and
// probability_column through the same pointer type.
std::string two_class_decision(std::string_view) {
  return "decision values of several classes are not scored: give those of a two-class model";
}

[[noreturn]] void refuse_score_matrix(std::string_view name, const std::string& got, const std::string& instead) {
  py::raise_value_error(std::string(name) + " must hold one score per sample, a 1-D array of shape (n_samples,): got " +
                        got + "; " + instead);
}

// One score per sample: a 1-D array or sequence of numbers, or a column of
// shape (n, 1). A matrix (class probabilities, one column per class) is
// refused in words that name the argument and the shape it takes.
DoubleView score_vector(Call& call, std::string_view name,
                        std::string (*instead)(std::string_view) = probability_column) {
  PyObject* o = call.arg(name);
  py::Ref array = numpy_array_like(o);
  if (!array && py::is_ndarray(o)) array = py::Ref::borrow(o);
  if (array) {
    auto* a = reinterpret_cast<PyArrayObject*>(array.get());
    // Handled before the dimension test below, which would refuse a column along with true
    // matrices.
    if (PyArray_NDIM(a) == 2 && PyArray_DIM(a, 1) == 1)
      return targets_view(py::Ref::steal(py::check(PyArray_Ravel(a, NPY_CORDER))).get());
    if (PyArray_NDIM(a) != 1) refuse_score_matrix(name, "an array of shape " + shape_text(a), instead(name));
    // An array made from an array-like object is read directly. When the array is the argument
    // itself, control falls through to float_sequence_view at the end, which also serves lists and
    // tuples.
    if (array.get() != o) return targets_view(array.get());
  } else if ((PyList_Check(o) || PyTuple_Check(o)) && PySequence_Fast_GET_SIZE(o) > 0) {
    // Only the first item is examined, enough to recognise a list of rows: 150 pairs of
    // probabilities are refused as "a list of 150 rows". The size test before it keeps an empty
    // list from being indexed.
    PyObject* first = PySequence_Fast_GET_ITEM(o, 0);
    if (PyList_Check(first) || PyTuple_Check(first) || py::is_ndarray(first))
      refuse_score_matrix(name, "a list of " + std::to_string(PySequence_Fast_GET_SIZE(o)) + " rows", instead(name));
  }
  return float_sequence_view(call, name);
}

template <double (*Core)(mt::Labels, mt::Values, int64_t)>
PyObject* ranking_score(Call& call) {
  // Labels, then scores, then pos_label: the reading order settles which bad argument is reported
  // first.
  LabelView t = metric_labels(call, "y_true");
  DoubleView s = score_vector(call, "y_score");
  int64_t pos = call.i64("pos_label");
  return score(scored([&] { return Core(t, s, pos); }));
}

// A 1-D array, or a list or tuple whose first item is a number: probabilities
// given one per sample rather than as rows.
bool is_one_dimensional(PyObject* o) {
  if (py::is_ndarray(o)) return PyArray_NDIM(reinterpret_cast<PyArrayObject*>(o)) == 1;
  if (!PyList_Check(o) && !PyTuple_Check(o)) return false;
  // An empty list has no first item to judge by, so it is treated as rows and goes to the matrix
  // reader.
  if (PySequence_Fast_GET_SIZE(o) == 0) return false;
  PyObject* first = PySequence_Fast_GET_ITEM(o, 0);
  // PyLong_Check also accepts bool, a subclass of int. NumPy scalars are tested only when NumPy is
  // loaded, because the macro reads its API table.
  return PyFloat_Check(first) || PyLong_Check(first) || (py::numpy_loaded() && PyArray_IsAnyScalar(first));
}

PyObject* list_of(const std::vector<double>& v) {
  py::Ref list = py::Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  // PyList_SET_ITEM takes over the new float's reference, so nothing is released here. PyList_New
  // leaves the slots null, and each must be filled before Python code sees the list.
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_float(v[i]));
  return list.release();
}

template <mt::Curve (*Core)(mt::Labels, mt::Values, int64_t)>
PyObject* curve(Call& call) {
  LabelView t = metric_labels(call, "y_true");
  DoubleView s = score_vector(call, "y_score");
  int64_t pos = call.i64("pos_label");
  // The core runs to completion before any Python list is built, so refused input costs no list
  // construction.
  mt::Curve c = scored([&] { return Core(t, s, pos); });
  py::Ref a = py::Ref::steal(list_of(c.first));
  py::Ref b = py::Ref::steal(list_of(c.second));
  py::Ref th = py::Ref::steal(list_of(c.thresholds));
  // PyTuple_Pack takes references of its own, and the three Refs then drop theirs. Callers unpack
  // by position: first, second, thresholds.
  return py::check(PyTuple_Pack(3, a.get(), b.get(), th.get()));
}

template <double (*Core)(mt::Values, mt::Labels, size_t, size_t)>
PyObject* internal_score(Call& call) {
  // Labels are read before the matrix although the core takes the matrix first, so a bad label is
  // reported before a bad x. The core receives x as flat data with its row and column counts.
  LabelView labels = metric_labels(call, "labels");
  Matrix x = ml_extract_matrix(call.arg("x"), "x");
  return score(scored([&] { return Core(x.data, labels, x.n_rows, x.n_cols); }));
}

}  // namespace

// Classification scores.
PyObject* accuracy_score_body(Call& call) { return equality_score<mt::accuracy_score_core, share_equal>(call); }
PyObject* precision_score_body(Call& call) { return averaged<mt::precision_score_core>(call); }
PyObject* recall_score_body(Call& call) { return averaged<mt::recall_score_core>(call); }
PyObject* f1_score_body(Call& call) { return averaged<mt::f1_score_core>(call); }
PyObject* fbeta_score_body(Call& call) {
  // The order is labels, beta, average, unlike the averaged template. mode_from comes after all
  // three because it needs both the text and the labels.
  LabelPair l = read_labels(call);
  double beta = call.f64("beta");
  std::string average(call.text("average"));
  mt::ModeChoice m = mode_from(average, l.t, l.p);
  return score(scored([&] { return mt::fbeta_score_core(l.t, l.p, beta, m.mode, m.pos_label); }));
}
PyObject* jaccard_score_body(Call& call) {
  LabelPair l = read_labels(call);
  int64_t pos = call.i64("pos_label");
  return score(scored([&] { return mt::jaccard_score_core(l.t, l.p, pos); }));
}
PyObject* balanced_accuracy_score_body(Call& call) { return label_score<mt::balanced_accuracy_score_core>(call); }
PyObject* hamming_loss_body(Call& call) { return equality_score<mt::hamming_loss_core, share_unequal>(call); }
PyObject* zero_one_loss_body(Call& call) {
  return equality_score<mt::zero_one_loss_core, one_minus_share_equal>(call);
}
PyObject* cohen_kappa_score_body(Call& call) { return label_score<mt::cohen_kappa_score_core>(call); }
PyObject* matthews_corrcoef_body(Call& call) { return label_score<mt::matthews_corrcoef_core>(call); }

PyObject* confusion_matrix_body(Call& call) {
  LabelPair l = read_labels(call);
  mt::CountTable table = scored([&] { return mt::confusion_matrix_core(l.t, l.p); });
  py::Ref labels = py::Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(table.k))));
  for (size_t i = 0; i < table.k; ++i)
    PyList_SET_ITEM(labels.get(), static_cast<Py_ssize_t>(i), py::new_int(table.labels[i]));
  // The counts leave as one flat list in the order the core stored them, not as a list of rows;
  // the labels travel beside them in the returned pair.
  py::Ref counts = py::Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(table.counts.size()))));
  for (size_t i = 0; i < table.counts.size(); ++i)
    PyList_SET_ITEM(counts.get(), static_cast<Py_ssize_t>(i), py::new_uint(table.counts[i]));
  return py::check(PyTuple_Pack(2, labels.get(), counts.get()));
}

PyObject* classification_report_body(Call& call) {
  LabelPair l = read_labels(call);
  return py::new_text(scored([&] { return mt::classification_report_text(l.t, l.p); }));
}

// Ranking curves and probability losses.
PyObject* roc_curve_body(Call& call) { return curve<mt::roc_curve_core>(call); }
PyObject* precision_recall_curve_body(Call& call) { return curve<mt::precision_recall_curve_core>(call); }
PyObject* roc_auc_score_body(Call& call) { return ranking_score<mt::roc_auc_score_core>(call); }
PyObject* average_precision_score_body(Call& call) { return ranking_score<mt::average_precision_score_core>(call); }
PyObject* binary_log_loss_body(Call& call) {
  LabelView t = metric_labels(call, "y_true");
  DoubleView s = score_vector(call, "y_score");
  double eps = call.f64("eps");
  return score(scored([&] { return mt::binary_log_loss_core(t, s, eps); }));
}
PyObject* log_loss_body(Call& call) {
  LabelView t = metric_labels(call, "y_true");
  // eps is read ahead of y_proba, so a bad eps is reported before any problem with the
  // probabilities. binary_log_loss_body reads its scores first.
  double eps = call.f64("eps");
  // One probability per sample (the larger of two labels' class), or one
  // column per label.
  Matrix proba;
  if (is_one_dimensional(call.arg("y_proba"))) {
    proba.data = float_sequence(call, "y_proba");
    // The row count comes from the data just stored, so this must follow the assignment above.
    // Four probabilities become a matrix of 4 rows and 1 column, which lets one core serve both
    // layouts.
    proba.n_rows = proba.data.size();
    proba.n_cols = 1;
  } else {
    proba = ml_extract_matrix(call.arg("y_proba"), "y_proba");
  }
  return score(scored([&] { return mt::log_loss_core(t, proba.data, proba.n_rows, proba.n_cols, eps); }));
}
PyObject* brier_score_loss_body(Call& call) {
  LabelView t = metric_labels(call, "y_true");
  DoubleView s = score_vector(call, "y_score");
  return score(scored([&] { return mt::brier_score_loss_core(t, s); }));
}
PyObject* hinge_loss_body(Call& call) {
  LabelView t = metric_labels(call, "y_true");
  // The default advice, to take column 1 of predict_proba, does not fit decision values, so the
  // refusal of a matrix gets its own wording.
  DoubleView d = score_vector(call, "pred_decision", two_class_decision);
  return score(scored([&] { return mt::hinge_loss_core(t, d); }));
}

// Regression metrics.
PyObject* mean_squared_error_body(Call& call) { return target_score<mt::mean_squared_error_core>(call); }
PyObject* mean_absolute_error_body(Call& call) { return target_score<mt::mean_absolute_error_core>(call); }
PyObject* r2_score_body(Call& call) { return target_score<mt::r2_score_core>(call); }
PyObject* root_mean_squared_error_body(Call& call) {
  return target_score<mt::root_mean_squared_error_core>(call);
}
PyObject* mean_squared_log_error_body(Call& call) {
  return target_score<mt::mean_squared_log_error_core>(call);
}
PyObject* median_absolute_error_body(Call& call) {
  return target_score<mt::median_absolute_error_core>(call);
}
PyObject* explained_variance_score_body(Call& call) {
  return target_score<mt::explained_variance_score_core>(call);
}
PyObject* root_mean_squared_log_error_body(Call& call) {
  return target_score<mt::root_mean_squared_log_error_core>(call);
}
PyObject* mean_absolute_percentage_error_body(Call& call) {
  return target_score<mt::mean_absolute_percentage_error_core>(call);
}
PyObject* max_error_body(Call& call) { return target_score<mt::max_error_core>(call); }
PyObject* mean_pinball_loss_body(Call& call) {
  // Written out rather than through target_score, whose core has no place for alpha. The targets
  // are read, and refused if unsuitable, before alpha.
  TargetPair t = read_targets(call);
  double alpha = call.f64("alpha");
  return score(scored([&] { return mt::mean_pinball_loss_core(t.t, t.p, alpha); }));
}

// Clustering metrics.
PyObject* homogeneity_score_body(Call& call) {
  // The names given here are both the arguments looked up and the words used in any error, in
  // place of the y_true and y_pred defaults.
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  return score(scored([&] { return mt::clustering_homogeneity_completeness(l.t, l.p).first; }));
}
PyObject* completeness_score_body(Call& call) {
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  return score(scored([&] { return mt::clustering_homogeneity_completeness(l.t, l.p).second; }));
}
PyObject* v_measure_score_body(Call& call) {
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  // One pass over the labels yields both values, homogeneity first and completeness second, the
  // same order the two functions above rely on.
  auto [h, c] = scored([&] { return mt::clustering_homogeneity_completeness(l.t, l.p); });
  return score(mt::v_measure_from(h, c));
}
PyObject* adjusted_rand_score_body(Call& call) {
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  return score(scored([&] { return mt::adjusted_rand_score_core(l.t, l.p); }));
}
PyObject* normalized_mutual_info_score_body(Call& call) {
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  return score(scored([&] { return mt::normalized_mutual_info_score_core(l.t, l.p); }));
}
PyObject* fowlkes_mallows_score_body(Call& call) {
  LabelPair l = read_labels(call, "labels_true", "labels_pred");
  return score(scored([&] { return mt::fowlkes_mallows_score_core(l.t, l.p); }));
}
PyObject* silhouette_score_body(Call& call) { return internal_score<mt::silhouette_score_core>(call); }
PyObject* davies_bouldin_score_body(Call& call) { return internal_score<mt::davies_bouldin_score_core>(call); }
PyObject* calinski_harabasz_score_body(Call& call) { return internal_score<mt::calinski_harabasz_score_core>(call); }

// The fixed catalogue of the module's main names.
PyObject* ml_registry_body(Call&) {
  // These lists are fixed text and nothing is looked up, so a new class or function appears in the
  // result only once its name is added here. Static storage keeps the spans in Group valid.
  static constexpr const char* kRegression[] = {
      "LinearRegression",          "Ridge",           "Lasso", "ElasticNet", "SGDRegressor", "DecisionTreeRegressor",
      "RandomForestRegressor",     "GradientBoostingRegressor", "AdaBoostRegressor", "KNeighborsRegressor",
      "LinearSVR"};
  static constexpr const char* kClassification[] = {
      "LogisticRegression", "SGDClassifier",        "DecisionTreeClassifier", "RandomForestClassifier",
      "GradientBoostingClassifier", "AdaBoostClassifier", "KNeighborsClassifier", "NearestCentroid",
      "GaussianNB",         "MultinomialNB",        "BernoulliNB",            "LinearSVC",
      "RidgeClassifier"};
  static constexpr const char* kPreprocessing[] = {"StandardScaler", "MinMaxScaler", "RobustScaler",
                                                   "MaxAbsScaler",   "Normalizer",   "LabelEncoder"};
  static constexpr const char* kReduction[] = {"PCA", "TruncatedSVD"};
  static constexpr const char* kSelection[] = {"train_test_split",   "StratifiedKFold",     "GridSearchCV",
                                               "RandomizedSearchCV", "HalvingGridSearchCV", "HalvingRandomSearchCV"};
  // A selection rather than the full set: roc_auc_score and log_loss, for instance, are not
  // listed.
  static constexpr const char* kMetrics[] = {"accuracy_score", "mean_squared_error", "mean_absolute_error",
                                             "r2_score",       "f1_score",           "precision_score",
                                             "recall_score",   "confusion_matrix",   "classification_report"};
  struct Group {
    const char* key;
    std::span<const char* const> names;
  };
  // Python dicts keep insertion order, so this is also the order in which callers see the groups.
  const Group groups[] = {{"regression", kRegression},     {"classification", kClassification},
                          {"preprocessing", kPreprocessing}, {"dimensionality_reduction", kReduction},
                          {"model_selection", kSelection},   {"metrics", kMetrics}};
  py::Ref dict = py::Ref::steal(py::check(PyDict_New()));
  for (const Group& g : groups) {
    py::Ref list = py::Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(g.names.size()))));
    for (size_t i = 0; i < g.names.size(); ++i)
      PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text(g.names[i]));
    // The dict takes its own reference to the list, and the local one is dropped at the end of
    // each round.
    py::check_status(PyDict_SetItemString(dict.get(), g.key, list.get()));
  }
  return dict.release();
}

}  // namespace zq::ml
