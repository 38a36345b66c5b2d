// Python bodies of PCA and TruncatedSVD. Only fit is fingerprinted and
// recorded; fit_transform records nothing.
#include "bindings/commands/ml/ml_rows.hpp"
#include "bindings/commands/ml/transformer_body_py.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "ml/decomposition/pca.hpp"
#include "ml/decomposition/truncated_svd.hpp"

namespace zq::ml {

using py::Call;
using linalg::MatrixView;
namespace dec = zq::ml::decomposition;

namespace {

// Connects PCA and TruncatedSVD models to Python calls. Each state struct pairs a native model
// with the hooks the shared helpers take as template arguments: configure copies named parameters
// into the model, and the finite checks judge a finished fit. Plain transforms use the model
// through with_x_shared, while fit_transform goes through with_x_exclusive because it rewrites the
// model. The components getters and the transforms take their component count from the same kept
// functions, so components_ has as many rows as the transformed matrix has columns.
struct PcaState : LearnedState {
  dec::Pca model;
  // Throws when a fit has produced NaN or infinity. It only reports: putting the old model back is
  // the caller's job, as pca_fit_transform_body does. Each phrase ends in its verb so that the
  // rest of the message can follow it.
  static void require_finite_fit(const dec::Pca& m) {
    require_finite_result(m.mean, "the column means are");
    require_finite_result(m.components, "the fitted components are");
    require_finite_result(m.explained_variance, "the explained variances are");
    require_finite_result(m.explained_variance_ratio, "the explained variance ratios are");
  }
  static void configure(dec::Pca& m, const Params& p) {
    m.n_components = p.count("n_components");
    m.svd_solver = p.text("svd_solver");
    m.whiten = p.flag("whiten");
  }
};
struct SvdState : LearnedState {
  dec::TruncatedSvd model;
  // Runs after the fit has changed the model, whereas require_fit_input runs before the model is
  // touched.
  static void require_finite_fit(const dec::TruncatedSvd& m) {
    require_finite_result(m.components, "the fitted components are");
    require_finite_result(m.explained_variance, "the explained variances are");
  }
  static void configure(dec::TruncatedSvd& m, const Params& p) { m.n_components = p.count("n_components"); }
  // The explained variances are sample variances, over n - 1: one row has none.
  static void require_fit_input(const MatrixView& x) {
    // With one row n - 1 is 0, so the division could only give NaN or infinity. Zero rows pass
    // this test and are left to the code that runs next.
    if (x.n_rows == 1)
      py::raise_value_error("TruncatedSVD needs at least 2 rows of X: the explained variances divide by n - 1, and X "
                            "has a single row (shape (1, " + std::to_string(x.n_cols) + "))");
  }
};

// Rows of `width` values each, as a list of lists of floats.
PyObject* rows_list(const std::vector<double>& values, std::size_t width, std::size_t rows) {
  // The flat vector is cut from row 0 onwards: six values with width 3 and rows 2 become two lists
  // of three.
  return float_rows(copy_matrix_rows_into_vecs(values, width, 0, rows));
}

// The width comes from the means, one per input column, so nothing is divided by the kept count
// and a count of zero needs no special case.
PyObject* pca_components(const dec::Pca& m) { return rows_list(m.components, m.mean.size(), dec::pca_kept(m)); }
PyObject* pca_variance(const dec::Pca& m) { return float_list(m.explained_variance); }
PyObject* pca_ratio(const dec::Pca& m) { return float_list(m.explained_variance_ratio); }
PyObject* pca_singular(const dec::Pca& m) { return float_list(m.singular_values); }
PyObject* pca_mean(const dec::Pca& m) { return float_list(m.mean); }
// The reader function is a template argument of learned_getter, so each row needs just a name and
// a plain function.
constexpr py::GetterRow kPcaGetters[] = {{"components_", learned_getter<PcaState, pca_components>},
                                         {"explained_variance_", learned_getter<PcaState, pca_variance>},
                                         {"explained_variance_ratio_", learned_getter<PcaState, pca_ratio>},
                                         {"singular_values_", learned_getter<PcaState, pca_singular>},
                                         {"mean_", learned_getter<PcaState, pca_mean>}};
py::ClassMembers pca_members{"PCA", nullptr, kPcaGetters};
ZQ_REGISTER_CLASS_MEMBERS(pca_members);

PyObject* svd_components(const dec::TruncatedSvd& m) {
  const std::size_t rows = dec::truncated_svd_kept(m);
  // The width is derived here by division, 12 values over 4 rows giving 3, so zero rows must be
  // caught first or the division would be by zero.
  return rows == 0 ? rows_list({}, 0, 0) : rows_list(m.components, m.components.size() / rows, rows);
}
PyObject* svd_variance(const dec::TruncatedSvd& m) { return float_list(m.explained_variance); }
PyObject* svd_ratio(const dec::TruncatedSvd& m) { return float_list(m.explained_variance_ratio); }
PyObject* svd_singular(const dec::TruncatedSvd& m) { return float_list(m.singular_values); }
constexpr py::GetterRow kSvdGetters[] = {{"components_", learned_getter<SvdState, svd_components>},
                                         {"explained_variance_", learned_getter<SvdState, svd_variance>},
                                         {"explained_variance_ratio_", learned_getter<SvdState, svd_ratio>},
                                         {"singular_values_", learned_getter<SvdState, svd_singular>}};
py::ClassMembers svd_members{"TruncatedSVD", nullptr, kSvdGetters};
ZQ_REGISTER_CLASS_MEMBERS(svd_members);

PyObject* pca_out(const dec::Pca& m, const MatrixView& x) {
  return run_transform<dec::pca_transform_into>(m, x, x.n_rows, dec::pca_kept(m));
}
PyObject* svd_out(const dec::TruncatedSvd& m, const MatrixView& x) {
  return run_transform<dec::truncated_svd_transform_into>(m, x, x.n_rows, dec::truncated_svd_kept(m));
}

}  // namespace

PyObject* pca_fit_body(Call& call) { return fit_none<PcaState, dec::pca_fit_impl>(call); }
PyObject* pca_transform_body(Call& call) { return with_x_shared<PcaState>(call, pca_out); }
PyObject* pca_fit_transform_body(Call& call) {
  return with_x_exclusive<PcaState>(call, [](dec::Pca& m, const MatrixView& x) {
    // The fit overwrites the model in place, so the copy must be taken before it.
    const dec::Pca before = m;
    dec::pca_fit(m, x);
    try {
      PcaState::require_finite_fit(m);
    } catch (...) {
      // Restoring before the rethrow means that a refused fit leaves the object with its earlier
      // state, and the caller still sees the original error.
      m = before;
      throw;
    }
    // The output is computed from the new model while exclusive access is still held, so no other
    // call can refit it in between.
    return pca_out(m, x);
  });
}
PyObject* pca_inverse_transform_body(Call& call) {
  return with_x_shared<PcaState>(call, [](const dec::Pca& m, const MatrixView& z) {
    // The result is as wide as the original columns, not as z: ten rows of 2 components from a
    // model fitted on 5 columns give a 10 by 5 matrix.
    return matrix_out(dec::pca_inverse_transform(m, z), z.n_rows, m.mean.size());
  });
}

PyObject* truncated_svd_fit_body(Call& call) { return fit_none<SvdState, dec::truncated_svd_fit_impl>(call); }
PyObject* truncated_svd_transform_body(Call& call) { return with_x_shared<SvdState>(call, svd_out); }
PyObject* truncated_svd_fit_transform_body(Call& call) {
  return with_x_exclusive<SvdState>(call, [](dec::TruncatedSvd& m, const MatrixView& x) {
    // This comes before the copy and the fit, so a single row is refused with the model unchanged.
    SvdState::require_fit_input(x);
    const dec::TruncatedSvd before = m;
    dec::truncated_svd_fit(m, x);
    try {
      SvdState::require_finite_fit(m);
    } catch (...) {
      m = before;
      throw;
    }
    return svd_out(m, x);
  });
}

}  // namespace zq::ml
