// The smallest wall time of `repeat` runs of f, in seconds: how the disabled
// benchmark tests time their cases.
#pragma once
#include <algorithm>
#include <chrono>

namespace zq::test {

template <class F>
double best_of(int repeat, F&& f) {
  double best = 1e30;
  for (int r = 0; r < repeat; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace zq::test
