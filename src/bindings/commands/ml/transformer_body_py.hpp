// The pieces the transformer classes' Python bodies share: X read under a
// shared or exclusive use of the instance (the model made from the
// constructor parameters on first use, see model_of), and the result as a
// 2-D float64 array.
#pragma once
#include "bindings/commands/ml/estimator_body_py.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace zq::ml {

// f(model, X view) under exclusive use; refusals of the core become ValueError.
template <class State, class F>
PyObject* with_x_exclusive(py::Call& call, F&& f) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    py::WriteBorrow hold(call.self());
    XInput x(call.arg("x"), missing_values_of<State>());
    return f(model, x.view());
  });
}

// f(model, X view) under shared use.
template <class State, class F>
PyObject* with_x_shared(py::Call& call, F&& f) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    py::ReadBorrow hold(call.self());
    XInput x(call.arg("x"), missing_values_of<State>());
    return f(model, x.view());
  });
}

inline PyObject* matrix_out(std::vector<double> values, std::size_t n_rows, std::size_t n_cols) {
  return ml_matrix_to_numpy(std::move(values), n_rows, n_cols);
}

template <auto Transform, class M>
constexpr bool writes_into =
    std::is_invocable_v<decltype(Transform), const M&, const linalg::MatrixView&, std::span<double>>;

// A transform core's result as a new (rows, cols) array: a core that writes
// into a caller's buffer fills the array in place (no zero-filled copy to
// make first); one that returns a vector hands its buffer over.
// A transform of n rows answers n rows: one that would make no column (and
// so an array without rows) is refused.
inline void require_output_columns(std::size_t rows, std::size_t cols) {
  if (rows != 0 && cols == 0)
    py::raise_value_error("the transform makes no output column and would lose every row of X; the parameters "
                          "that set the output width (n_components, degree, include_bias) leave none");
}

template <auto Transform, class M>
PyObject* run_transform(const M& m, const linalg::MatrixView& x, std::size_t rows, std::size_t cols) {
  require_output_columns(rows, cols);
  if constexpr (writes_into<Transform, M>) {
    NewMatrixArray out = ml_new_matrix_array(rows, cols);
    Transform(m, x, out.values);
    return out.array.release();
  } else {
    return matrix_out(Transform(m, x), rows, cols);
  }
}

// A learned state may refuse what a fit on a finite X learned:
//   static void require_finite_fit(const Model&)
//     raises ValueError when the fitted statistics overflowed (see
//     require_finite_result); the model is then put back as it was.
template <class State, class M>
constexpr bool checks_fit = requires(const M& m) { State::require_finite_fit(m); };

// A learned state whose model has a domain refuses X outside it, at fit and
// at every transform:
//   static void require_domain(const Model&, const linalg::MatrixView&)
template <class State, class M>
void require_domain(const M& m, const linalg::MatrixView& x) {
  if constexpr (requires { State::require_domain(m, x); }) State::require_domain(m, x);
}

// A learned state may refuse an X it cannot learn from, at fit only:
//   static void require_fit_input(const linalg::MatrixView&)
template <class State>
void require_fit_input(const linalg::MatrixView& x) {
  if constexpr (requires { State::require_fit_input(x); }) State::require_fit_input(x);
}

// X read for a fit: tested now unless the State's model proves it.
template <class State, class M, class Fit>
void fit_on(M& m, const XInput& x, Fit&& fit) {
  require_fit_input<State>(x.view());
  require_domain<State>(std::as_const(m), x.view());
  std::optional<M> before;
  if constexpr (checks_fit<State, M>) before.emplace(m);
  if constexpr (fit_proves_x<State>)
    fit_proving<State>(x, m, [&] { fit(m, x.view()); });
  else
    fit(m, x.view());
  if constexpr (checks_fit<State, M>) {
    try {
      State::require_finite_fit(std::as_const(m));
    } catch (...) {
      m = std::move(*before);
      throw;
    }
  }
}


// The usual method set of a matrix transformer from its fit and transform
// cores, the result having X's shape. A core writing into a buffer makes
// each output value from its input value alone, so X is tested block by
// block as the core reads it (checked_into).
template <class State, auto Fit>
PyObject* fit_none(py::Call& call) {
  return body([&] {
    auto& m = model_of<State>(call.self());
    py::WriteBorrow hold(call.self());
    const XInput x(call.arg("x"), missing_values_of<State>(), !fit_proves_x<State>);
    fit_on<State>(m, x, [](auto& model, const linalg::MatrixView& v) { Fit(model, v); });
    return py::none();
  });
}
template <class State, auto Transform>
PyObject* transform_same(py::Call& call) {
  return body([&] {
    const auto& m = model_of<State>(call.self());
    py::ReadBorrow hold(call.self());
    using M = std::decay_t<decltype(m)>;
    if constexpr (writes_into<Transform, M>) {
      const XInput x(call.arg("x"), missing_values_of<State>(), false);
      require_domain<State>(m, x.view());
      NewMatrixArray out = ml_new_matrix_array(x.view().n_rows, x.view().n_cols);
      checked_into(x, missing_values_of<State>(), out.values, x.view().n_cols,
                   [&](const linalg::MatrixView& v, std::span<double> o) { Transform(m, v, o); });
      return out.array.release();
    } else {
      const XInput x(call.arg("x"), missing_values_of<State>());
      require_domain<State>(m, x.view());
      return run_transform<Transform>(m, x.view(), x.view().n_rows, x.view().n_cols);
    }
  });
}
template <class State, auto Fit, auto Transform>
PyObject* fit_transform_same(py::Call& call) {
  return body([&] {
    auto& m = model_of<State>(call.self());
    py::WriteBorrow hold(call.self());
    const XInput x(call.arg("x"), missing_values_of<State>(), !fit_proves_x<State>);
    fit_on<State>(m, x, [](auto& model, const linalg::MatrixView& v) { Fit(model, v); });
    return run_transform<Transform>(std::as_const(m), x.view(), x.view().n_rows, x.view().n_cols);
  });
}

}  // namespace zq::ml
