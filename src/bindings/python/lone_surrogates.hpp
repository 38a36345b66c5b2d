// Text that UTF-8 cannot hold, refused where the interpreter hands it over:
// a str may carry a lone surrogate (U+D800 to U+DFFF outside a pair), which
// no page, file or SVG can write.
#pragma once
#include "bindings/python/python.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zq::py {

// The character index of the first lone surrogate in the str `s`; none when
// it holds none (the usual case costs the UTF-8 form the caller needs anyway).
std::optional<size_t> lone_surrogate_index(PyObject* s);

// Refuses, with a ValueError naming `place` and the item's index, a lone
// surrogate in a str or in the texts of a list, tuple, dict (keys and
// values) or NumPy array of texts or objects, nested to any depth a caller
// gives: "argument 'labels[1]': ...". Other objects are left to their readers.
void refuse_lone_surrogates(std::string_view place, PyObject* o);

}  // namespace zq::py
