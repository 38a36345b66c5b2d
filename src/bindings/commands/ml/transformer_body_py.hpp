// The pieces the transformer classes' Python bodies share: X read under a
// shared or exclusive use of the instance (the model made from the
// constructor parameters on first use, see model_of), and the result as a
// 2-D float64 array.
#pragma once
#include "bindings/commands/ml/estimator_body_py.hpp"

#include <cstdint>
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

// A transform core's result as a new (rows, cols) array: a core that writes
// into a caller's buffer fills the array in place (no zero-filled copy to
// make first); one that returns a vector hands its buffer over.
template <auto Transform, class M>
PyObject* run_transform(const M& m, const linalg::MatrixView& x, std::size_t rows, std::size_t cols) {
  if constexpr (std::is_invocable_v<decltype(Transform), const M&, const linalg::MatrixView&, std::span<double>>) {
    NewMatrixArray out = ml_new_matrix_array(rows, cols);
    Transform(m, x, out.values);
    return out.array.release();
  } else {
    return matrix_out(Transform(m, x), rows, cols);
  }
}

// The usual method set of a matrix transformer from its fit and transform
// cores, the result having X's shape.
template <class State, auto Fit>
PyObject* fit_none(py::Call& call) {
  return with_x_exclusive<State>(call, [](auto& m, const linalg::MatrixView& x) {
    Fit(m, x);
    return py::none();
  });
}
template <class State, auto Transform>
PyObject* transform_same(py::Call& call) {
  return with_x_shared<State>(call, [](const auto& m, const linalg::MatrixView& x) {
    return run_transform<Transform>(m, x, x.n_rows, x.n_cols);
  });
}
template <class State, auto Fit, auto Transform>
PyObject* fit_transform_same(py::Call& call) {
  return with_x_exclusive<State>(call, [](auto& m, const linalg::MatrixView& x) {
    Fit(m, x);
    return run_transform<Transform>(std::as_const(m), x, x.n_rows, x.n_cols);
  });
}

}  // namespace zq::ml
