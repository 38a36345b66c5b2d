// The DBSCAN and KMeans classes: settings fixed at construction, the outcome
// of the last fit, and fits recorded as tasks and usage events.
#include <chrono>
#include <charconv>
#include <memory>

#include "ml/cluster/cluster_params.hpp"
#include "ml/params/class_shape.hpp"
#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/commands/ml/linear_models_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/class_builder.hpp"
#include "bindings/python/entry.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/fingerprint.hpp"
#include "ml/cluster/cluster_fit.hpp"
#include "ml/cluster/kmeans.hpp"
#include "ml/linalg/matrix.hpp"
#include "telemetry/usage_event.hpp"

namespace zq::ml {

namespace {

using py::Call;
using py::Convention;

// Refusals of the numeric core become ValueError, engine failures RuntimeError.
template <class F>
PyObject* cluster_body(F&& f) {
  // A Python error that is already set and an InternalError pass through unchanged, so the caller
  // sees the first cause. No return follows the handlers, so the two raise calls have to leave by
  // throwing.
  try {
    return f();
  } catch (const InputError& e) {
    py::raise_value_error(e.what());
  } catch (const py::ErrorAlreadySet&) {
    throw;
  } catch (const py::InternalError&) {
    throw;
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception: without this clause ahead of the general one, running out of
    // memory would be reported as a RuntimeError.
    throw;
  } catch (const std::exception& e) {
    py::raise(PyExc_RuntimeError, e.what());
  }
}

double elapsed_ms(std::chrono::steady_clock::time_point start) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  // Whole seconds and the remainder are converted apart, then joined and scaled: 1500000000 ns
  // gives 1 + 0.5 = 1.5 s, which becomes 1500.0 ms.
  return (static_cast<double>(ns.count() / 1000000000) + static_cast<double>(ns.count() % 1000000000) / 1e9) * 1000.0;
}

// A setting outside what the fit can use is refused before the data are read,
// naming the setting (as the shaped classes do).
void require_accepted(const ParamRow& row, const ParamValue& value) {
  // param_refusal gives an empty text for a value the row takes. Otherwise raise_value_error
  // leaves by exception, so the code after a call can rely on the setting.
  if (std::string refusal = param_refusal(row, value); !refusal.empty()) py::raise_value_error(refusal);
}

// The fits call this as their last step, so a fit that throws records no event.
void record_fit(std::string_view method, std::string_view algorithm, std::chrono::steady_clock::time_point start) {
  telemetry::TelemetryEvent event = telemetry::telemetry_event_new(method, elapsed_ms(start));
  event.algorithm = std::string(algorithm);
  telemetry::record_usage_event(std::move(event));
}

// ---- DBSCAN ----

struct DbscanRecord : py::Record {
  cluster::DbscanModel model;
};

cluster::DbscanModel& dbscan_of(PyObject* self) { return py::record_as<DbscanRecord>(self, "DBSCAN").model; }

// The defaults in this text are words only. The constructor does not read them, so a changed
// default has to be changed here too.
constexpr std::string_view kDbscanDoc =
    "DBSCAN(eps=0.5, min_samples=5)\n\nDensity-Based Spatial Clustering of Applications with Noise.\n"
    "Supports N-dimensional data. Uses a fast grid CSR engine for 2D data.\n\nParameters\n----------\n"
    "eps : float, optional\n    Neighborhood radius. Default 0.5.\nmin_samples : int, optional\n"
    "    Minimum points to form a dense region. Default 5.\n\nMethods\n-------\nfit(X)\n"
    "    Fit the model. X is a list of rows or an array.\nfit_predict(X) -> numpy.ndarray\n"
    "    Fit and return the cluster labels (int32, -1 = noise).\ndoc() -> str\n    This help.\n\nAttributes\n"
    "----------\nlabels_ : list[int]\n"
    "    Cluster assignment per sample. -1 = noise.\nn_clusters_ : int\n    Number of discovered clusters.\n"
    "n_noise_ : int\n    Number of noise points.";


// Shared by fit and fit_predict. The clock starts first, so the recorded time covers the checks
// and the reading of x as well as the clustering. The write hold is taken before the settings are
// read and lasts to the end, which keeps getters, which take a ReadBorrow, from reading a
// half-written outcome.
void dbscan_fit_impl(Call& call) {
  const auto start = std::chrono::steady_clock::now();
  cluster::DbscanModel& m = dbscan_of(call.self());
  py::WriteBorrow hold(call.self());
  require_accepted(cluster::kEpsRow, m.eps);
  require_accepted(cluster::kMinSamplesRow, uint64_t{m.min_samples});
  // A point without finite coordinates has no neighbours: it is noise.
  XInput x(call.arg("x"), MissingValues::Kept);
  const linalg::MatrixView& v = x.view();
  // v points into x, so x has to live until the task returns. The values go in as one flat run
  // with the shape beside it: 4 rows of 2 columns are 8 numbers. The outcome is written into m,
  // where fit_predict and the getters find it.
  cluster::dbscan_fit_task(m, {v.values, v.size()}, v.n_rows, v.n_cols);
  record_fit("DBSCAN.fit", "DBSCAN", start);
}

PyObject* dbscan_fit(Call& call) {
  return cluster_body([&] {
    dbscan_fit_impl(call);
    return py::none();
  });
}

PyObject* dbscan_fit_predict(Call& call) {
  return cluster_body([&] {
    dbscan_fit_impl(call);
    return ml_labels_to_numpy(dbscan_of(call.self()).labels);
  });
}

PyObject* dbscan_doc(Call&) { return py::new_text(kDbscanDoc); }

PyObject* dbscan_repr(PyObject* self) {
  const cluster::DbscanModel& m = dbscan_of(self);
  py::ReadBorrow hold(self);
  std::string s = "DBSCAN(eps=" + cache::param_real(m.eps) + ", min_samples=" + std::to_string(m.min_samples) +
                  ") -> " + std::to_string(m.n_clusters) + " clusters, " + std::to_string(m.n_noise) + " noise";
  return py::new_text(s);
}

// Get is a template argument, so each use of the template is a plain function that fits a getter
// row and carries no state. The conversion to Python runs while the ReadBorrow is held. Settings
// such as eps go through here as well as results, so there is no check that a fit has run.
template <PyObject* (*Get)(const cluster::DbscanModel&)>
PyObject* dbscan_getter(PyObject* self) {
  const cluster::DbscanModel& m = dbscan_of(self);
  py::ReadBorrow hold(self);
  return Get(m);
}

PyObject* dbscan_labels(const cluster::DbscanModel& m) { return int_list(m.labels); }
PyObject* dbscan_n_clusters(const cluster::DbscanModel& m) { return py::new_uint(m.n_clusters); }
PyObject* dbscan_n_noise(const cluster::DbscanModel& m) { return py::new_uint(m.n_noise); }
PyObject* dbscan_eps(const cluster::DbscanModel& m) { return py::new_float(m.eps); }
PyObject* dbscan_min_samples(const cluster::DbscanModel& m) { return py::new_uint(m.min_samples); }

constexpr py::FunctionRow kDbscanMethods[] = {
    {"fit", Convention::FastCall, "($self, x)", dbscan_fit},
    {"fit_predict", Convention::FastCall, "($self, x)", dbscan_fit_predict},
    {"doc", Convention::NoArgs, "($self)", dbscan_doc},
};
// The table is constexpr because method_defs takes it as a template argument.
constexpr py::EntryTable kDbscanTable{"DBSCAN", py::CauseRule::KeepOriginalCause, kDbscanMethods};
constexpr py::GetterRow kDbscanGetters[] = {
    {"labels_", dbscan_getter<dbscan_labels>},
    {"n_clusters_", dbscan_getter<dbscan_n_clusters>},
    {"n_noise_", dbscan_getter<dbscan_n_noise>},
    {"eps", dbscan_getter<dbscan_eps>},
    {"min_samples", dbscan_getter<dbscan_min_samples>},
};
py::ClassMembers dbscan_members{"DBSCAN", py::method_defs<kDbscanTable>, kDbscanGetters,
                                py::unary_slot<dbscan_repr>};
ZQ_REGISTER_CLASS_MEMBERS(dbscan_members);

// ---- KMeans ----

struct KMeansRecord : py::Record {
  cluster::KMeansModel model;
  bool k_from_n_clusters = false;  // the count of centres was given as n_clusters
  std::optional<std::vector<std::string>> feature_names;  // of the DataFrame of the last fit
};

KMeansRecord& kmeans_record(PyObject* self) { return py::record_as<KMeansRecord>(self, "KMeans"); }
cluster::KMeansModel& kmeans_of(PyObject* self) { return kmeans_record(self).model; }

constexpr std::string_view kKMeansDoc =
    "KMeans(k=3, max_iter=300, tol=1e-4, mini_batch=False, batch_size=1000, n_init=10, n_clusters=None, "
    "random_state=None)\n\n"
    "K-Means clustering algorithm with optional Mini-Batch variant.\n\n"
    "Parameters\n----------\n"
    "k : int, optional\n    Number of clusters. Default 3.\n"
    "max_iter : int, optional\n    Maximum iterations. Default 300.\n"
    "tol : float, optional\n    Convergence tolerance. Default 1e-4.\n"
    "mini_batch : bool, optional\n    Use Mini-Batch K-Means. Default False.\n"
    "batch_size : int, optional\n    Batch size for mini-batch mode. Default 1000.\n"
    "n_init : int, optional\n    Number of initializations. Default 10.\n"
    "n_clusters : int or None, optional\n    Number of clusters, in place of k when given. Default None.\n"
    "random_state : int or None, optional\n"
    "    Accepted for compatibility; the seeding is drawn from the data. Default None.\n\n"
    "Methods\n-------\n"
    "fit(X)\n    Fit the model.\n"
    "predict(X) -> numpy.ndarray\n    Predict cluster labels (int32).\n"
    "fit_predict(X) -> numpy.ndarray\n    Fit and return cluster labels (int32).\n"
    "transform(X) -> numpy.ndarray\n    Transform X to cluster distance space.\n"
    "doc() -> str\n    This help.\n\n"
    "Attributes\n----------\n"
    "labels_ : list[int]\n    Cluster assignment per training sample.\n"
    "cluster_centers_ : list[list[float]]\n    Coordinates of cluster centroids.\n"
    "inertia_ : float\n    Sum of squared distances to nearest centroid.\n"
    "n_iter_ : int\n    Number of iterations run.";


// Runs at fit, since the constructor stores any number that converts. The first refused setting in
// this order is the one reported, and batch_size is checked even when mini_batch is off.
void require_accepted_settings(const KMeansRecord& r) {
  const cluster::KMeansModel& m = r.model;
  // k and n_clusters both end up in m.k but have separate rows. The flag picks the row, so that a
  // refusal names the argument the caller used. The n_clusters row is given an optional count,
  // since that argument may be None.
  if (r.k_from_n_clusters)
    require_accepted(cluster::kKMeansClusters, std::optional<uint64_t>{m.k});
  else
    require_accepted(cluster::kKMeansK, uint64_t{m.k});
  require_accepted(cluster::kKMeansMaxIter, uint64_t{m.max_iter});
  require_accepted(cluster::kKMeansTol, m.tol);
  require_accepted(cluster::kKMeansBatch, uint64_t{m.batch_size});
  require_accepted(cluster::kKMeansInit, uint64_t{m.n_init});
}

void kmeans_fit_impl(Call& call) {
  const auto start = std::chrono::steady_clock::now();
  KMeansRecord& r = py::record_as<KMeansRecord>(call.self(), "KMeans");
  cluster::KMeansModel& m = r.model;
  py::WriteBorrow hold(call.self());
  require_accepted_settings(r);
  XInput x(call.arg("x"));
  const linalg::MatrixView& v = x.view();
  // The names are taken from the argument itself, because the view holds only numbers. They are
  // stored after the task has returned, so a fit that throws keeps the names of the fit before.
  std::optional<std::vector<std::string>> names = frame_column_names(call.arg("x"));
  cluster::kmeans_fit_task(m, {v.values, v.size()}, v.n_rows, v.n_cols);
  r.feature_names = std::move(names);
  record_fit("KMeans.fit", "KMeans", start);
}

PyObject* kmeans_fit(Call& call) {
  return cluster_body([&] {
    kmeans_fit_impl(call);
    return py::none();
  });
}

PyObject* kmeans_fit_predict(Call& call) {
  return cluster_body([&] {
    kmeans_fit_impl(call);
    return ml_labels_to_numpy(kmeans_of(call.self()).labels);
  });
}

// predict and transform read the centres of a fit, in the fitted width.
void require_fitted(const cluster::KMeansModel& m) {
  // fitted_cols is empty until a fit has stored its width, so it doubles as the fitted flag.
  // require_fitted_width dereferences it unchecked, so this call has to come first.
  if (!m.fitted_cols) py::raise_value_error("this KMeans is not fitted yet: call fit first");
}
void require_fitted_width(const cluster::KMeansModel& m, size_t cols) { require_feature_count(*m.fitted_cols, cols); }

PyObject* kmeans_predict(Call& call) {
  return cluster_body([&] {
    const cluster::KMeansModel& m = kmeans_of(call.self());
    py::ReadBorrow hold(call.self());
    // The order decides which refusal the caller sees: no fit, then column names, then width. The
    // names are compared before XInput reads the data as numbers. The width check has to precede
    // kmeans_predict_labels, which gets a flat run of values to set against centres of the fitted
    // width.
    require_fitted(m);
    require_column_names(kmeans_record(call.self()).feature_names, call.arg("x"));
    XInput x(call.arg("x"));
    const linalg::MatrixView& v = x.view();
    require_fitted_width(m, v.n_cols);
    return ml_labels_to_numpy(cluster::kmeans_predict_labels(m.centroids, {v.values, v.size()}, v.n_rows, v.n_cols));
  });
}

PyObject* kmeans_transform(Call& call) {
  return cluster_body([&] {
    const cluster::KMeansModel& m = kmeans_of(call.self());
    py::ReadBorrow hold(call.self());
    require_fitted(m);
    require_column_names(kmeans_record(call.self()).feature_names, call.arg("x"));
    XInput x(call.arg("x"));
    const linalg::MatrixView& v = x.view();
    require_fitted_width(m, v.n_cols);
    // A fitted model can reach this line with no centres. There are then no distances to give, and
    // the result is a 0 by 0 array however many rows x has.
    if (m.centroids.empty()) return ml_matrix_to_numpy({}, 0, 0);
    return rows_to_ndarray2(cluster::kmeans_transform_distances(m.centroids, {v.values, v.size()}, v.n_rows, v.n_cols));
  });
}

PyObject* kmeans_doc(Call&) { return py::new_text(kKMeansDoc); }

std::string fixed2(double v) {
  // The largest double has 309 digits before the point; with a sign, the point and two decimals
  // that makes 313 characters, so 400 hold any value. to_chars ignores the locale, and 2.5 gives
  // "2.50".
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("nan");
}

PyObject* kmeans_repr(PyObject* self) {
  const cluster::KMeansModel& m = kmeans_of(self);
  py::ReadBorrow hold(self);
  std::string s = "KMeans(k=" + std::to_string(m.k) + ", max_iter=" + std::to_string(m.max_iter) +
                  ", n_init=" + std::to_string(m.n_init) + ", mini_batch=" + (m.mini_batch ? "true" : "false") +
                  ") -> inertia=" + fixed2(m.inertia);
  return py::new_text(s);
}

template <PyObject* (*Get)(const cluster::KMeansModel&)>
PyObject* kmeans_getter(PyObject* self) {
  const cluster::KMeansModel& m = kmeans_of(self);
  py::ReadBorrow hold(self);
  return Get(m);
}

PyObject* kmeans_labels(const cluster::KMeansModel& m) { return int_list(m.labels); }
PyObject* kmeans_centres(const cluster::KMeansModel& m) { return float_rows(m.centroids); }
PyObject* kmeans_inertia(const cluster::KMeansModel& m) { return py::new_float(m.inertia); }
PyObject* kmeans_n_iter(const cluster::KMeansModel& m) { return py::new_uint(m.n_iter); }
// Counts the centres held in the model, where kmeans_k gives the number asked for.
PyObject* kmeans_n_clusters(const cluster::KMeansModel& m) { return py::new_uint(m.centroids.size()); }
PyObject* kmeans_k(const cluster::KMeansModel& m) { return py::new_uint(m.k); }
PyObject* kmeans_feature_names(PyObject* self) {
  // The names are kept in the record, not in the model, so kmeans_getter, which passes on only the
  // model, cannot serve this attribute.
  const KMeansRecord& r = kmeans_record(self);
  py::ReadBorrow hold(self);
  return feature_names_array(r.feature_names, "KMeans");
}

constexpr py::FunctionRow kKMeansMethods[] = {
    {"fit", Convention::FastCall, "($self, x)", kmeans_fit},
    {"fit_predict", Convention::FastCall, "($self, x)", kmeans_fit_predict},
    {"predict", Convention::FastCall, "($self, x)", kmeans_predict},
    {"transform", Convention::FastCall, "($self, x)", kmeans_transform},
    {"doc", Convention::NoArgs, "($self)", kmeans_doc},
};
constexpr py::EntryTable kKMeansTable{"KMeans", py::CauseRule::KeepOriginalCause, kKMeansMethods};
constexpr py::GetterRow kKMeansGetters[] = {
    {"labels_", kmeans_getter<kmeans_labels>},
    {"cluster_centers_", kmeans_getter<kmeans_centres>},
    {"centroids_", kmeans_getter<kmeans_centres>},
    {"inertia_", kmeans_getter<kmeans_inertia>},
    {"n_iter_", kmeans_getter<kmeans_n_iter>},
    {"n_clusters_", kmeans_getter<kmeans_n_clusters>},
    {"n_clusters", kmeans_getter<kmeans_n_clusters>},
    {"k", kmeans_getter<kmeans_k>},
    {"feature_names_in_", kmeans_feature_names},
};
py::ClassMembers kmeans_members{"KMeans", py::method_defs<kKMeansTable>, kKMeansGetters,
                                py::unary_slot<kmeans_repr>};
ZQ_REGISTER_CLASS_MEMBERS(kmeans_members);

// A setting that takes a number refuses True and False (Python counts them
// as 1 and 0), as the classes of the parameter tables do.
double number_setting(Call& call, const char* name) {
  // arg gives null for an argument that was not passed, and call.f64 handles that case. A passed
  // value takes the strict conversion, which is where a bool is refused.
  return call.arg(name) ? call.convert(name, py::to_f64_not_bool) : call.f64(name);
}
uint64_t count_setting(Call& call, const char* name) {
  return call.arg(name) ? call.convert(name, py::to_u64_not_bool) : call.u64(name);
}

}  // namespace

// No range is checked here; dbscan_fit_impl does that at each fit. r owns the record until
// new_instance takes it over, so a conversion that throws frees it.
PyObject* dbscan_construct(PyTypeObject* type, Call& call) {
  auto r = std::make_unique<DbscanRecord>();
  r->model.eps = number_setting(call, "eps");
  r->model.min_samples = count_setting(call, "min_samples");
  return py::new_instance(type, std::move(r));
}

PyObject* kmeans_construct(PyTypeObject* type, Call& call) {
  auto r = std::make_unique<KMeansRecord>();
  cluster::KMeansModel& m = r->model;
  m.k = count_setting(call, "k");
  m.max_iter = count_setting(call, "max_iter");
  m.tol = number_setting(call, "tol");
  m.mini_batch = call.flag("mini_batch");
  m.batch_size = count_setting(call, "batch_size");
  m.n_init = count_setting(call, "n_init");
  // None counts as not given. KMeans(k=5, n_clusters=8) ends with m.k at 8 and the flag set; with
  // n_clusters=None, m.k stays 5 and the flag false. k has been converted by then in either case.
  if (PyObject* n_clusters = call.arg("n_clusters"); n_clusters != nullptr && n_clusters != Py_None) {
    m.k = call.convert("n_clusters", py::to_u64_not_bool);
    r->k_from_n_clusters = true;
  }
  (void)call.opt_i64("random_state");  // seeding comes from the data
  return py::new_instance(type, std::move(r));
}

}  // namespace zq::ml
