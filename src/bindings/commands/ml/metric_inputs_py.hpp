// What the metric functions read: class labels exactly as given (64-bit
// integers, integral floats, booleans), refused in words naming the argument
// and the index otherwise; a contiguous int64 array is read in place.
#pragma once
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml {

// Labels for the duration of one call (the interpreter lock held throughout).
struct LabelView {
  std::vector<int64_t> owned;
  std::unique_ptr<int64_t[]> buffer;  // converted values, written without a first fill
  std::span<const int64_t> view;
  py::Ref keep;
  operator std::span<const int64_t>() const { return view; }
  size_t size() const { return view.size(); }
};

// The labels of argument `name`: a 1-D array, a column (n, 1), a pandas
// Series, any array-like or a sequence. Texts, fractions, NaN, infinities
// and integers beyond 64 bits are refused naming `name` and the index.
LabelView metric_labels(const py::Call& call, std::string_view name);

}  // namespace zq::ml
