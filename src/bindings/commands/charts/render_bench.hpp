// The rendering benchmark: mean milliseconds per render of a histogram, a bar
// chart, a scatter chart and a heatmap, each drawn n times from fixed data.
#pragma once
#include <array>
#include <cstdint>

namespace zq::charts {

// With n = 0 nothing is drawn and each mean is a time divided by zero.
std::array<double, 4> bench_pure_native_impl(uint64_t n);

}  // namespace zq::charts
