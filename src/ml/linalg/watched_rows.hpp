// Row loops of predictions whose scores stand in for a scan of X (see
// ScoreWatch). A row's function adds its scores into a running sum and the
// sum of a range of rows is noted once, so the loop pays one addition per
// score: a test and a possible store per score cost more than the rows of a
// narrow X take to score.
#pragma once

#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/parallel.hpp"

#include <cstddef>
#include <vector>

namespace zq::ml::linalg {

// out[i] = label(i, sum) for rows [begin, end), then the sum of their scores
// noted on the watch (when there is one).
template <class T, class Label>
void watched_range(std::size_t begin, std::size_t end, ScoreWatch* watch, T* out, Label& label) {
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) out[i] = label(i, sum);
  if (watch) watch->note(sum);
}

// label(i, sum) for every row of n, in order on the calling thread below
// `serial_below` rows, in ranges on the pool from there.
template <class T, class Label>
std::vector<T> watched_rows(std::size_t n, std::size_t serial_below, ScoreWatch* watch, Label&& label) {
  std::vector<T> out(n);
  if (n < serial_below)
    watched_range(0, n, watch, out.data(), label);
  else
    for_each_range(n, [&](std::size_t begin, std::size_t end) { watched_range(begin, end, watch, out.data(), label); });
  return out;
}

}  // namespace zq::ml::linalg
