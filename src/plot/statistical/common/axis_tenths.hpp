// Tick texts with one decimal (0.0, 2.5, 100.0): the form of the quick C
// picture's grid and of the native window's value axis while their own
// 0-to-largest ticks read the data truly.
#pragma once
#include <string>

#include "core/text/number_text.hpp"

namespace zq::plot {

inline void push_tenths(std::string& out, double v) { text::append_fixed_decimals(out, v, 1); }

}  // namespace zq::plot
