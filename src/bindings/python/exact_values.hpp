// Readers of plain Python values that run no Python code: exact str, int and
// float, exact lists and tuples of them, and NumPy vectors read in place.
// Each answers false (no error left set) when the value is not of that plain
// form, so that the caller can hand it to its general conversion, which then
// decides the outcome exactly as if the reader had not looked.
//
// Since nothing here calls back into Python (no __float__, __index__,
// __len__ or __iter__), a list cannot change while it is walked, and every
// size comes from storage that really holds that many items.
#pragma once
#include "bindings/python/python.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::py {

// An exact int within 64 bits.
bool exact_i64(PyObject* o, int64_t& out);
// An exact float as it is, or an exact int within 64 bits converted (rounded
// to nearest, as Python's float() and the JSON reader both round).
bool exact_f64(PyObject* o, double& out);
// An exact str as UTF-8 (false for text UTF-8 cannot hold).
bool exact_text(PyObject* o, std::string& out);

// The items of an exact list or tuple, valid while no Python code runs.
bool exact_items(PyObject* o, std::span<PyObject* const>& items);

// An exact list or tuple of exact_f64 items, or an exact NumPy float64 or
// int64 vector that is C-contiguous, aligned and in native byte order (its
// buffer then holds exactly the elements its shape claims).
bool exact_f64_list(PyObject* o, std::vector<double>& out);
// An exact list or tuple of exact_f64_list rows, or an exact NumPy float64
// or int64 matrix of the same make as above.
bool exact_f64_rows(PyObject* o, std::vector<std::vector<double>>& out);

}  // namespace zq::py
