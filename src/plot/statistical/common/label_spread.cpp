#include "plot/statistical/common/label_spread.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zq::plot {

namespace {

// A run of touching texts: `count` of them from `first` in wanted order,
// the first at `at`, each next one `gap` further.
struct Block {
  size_t first;
  size_t count;
  double sum;  // sum over members of (wanted - gap * place in the block)
  double at;
};

// Cells of this many pixels square index the boxes taken.
constexpr double kCell = 64.0;

int64_t cell_of(double v) { return static_cast<int64_t>(std::floor(std::clamp(v, -1e12, 1e12) / kCell)); }

// The indices of the finite wishes, top to bottom, equal ones in input
// order. Wishes at whole pixels over a modest range (what the charts pass)
// are counted into their rows; any others are sorted.
std::vector<size_t> finite_order(std::span<const double> wanted) {
  std::vector<size_t> order;
  order.reserve(wanted.size());
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  bool whole = true;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const double v = wanted[i];
    if (!std::isfinite(v)) continue;
    order.push_back(i);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    whole = whole && v == std::floor(v);
  }
  if (order.size() < 2) return order;
  if (whole && hi - lo <= 4.0 * static_cast<double>(order.size()) + 4096) {
    std::vector<uint32_t> start(static_cast<size_t>(hi - lo) + 2, 0);
    for (size_t i : order) ++start[static_cast<size_t>(wanted[i] - lo) + 1];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<size_t> out(order.size());
    for (size_t i : order) out[start[static_cast<size_t>(wanted[i] - lo)]++] = i;
    return out;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return wanted[a] < wanted[b]; });
  return order;
}

}  // namespace

std::vector<double> spread_labels(std::span<const double> wanted, double gap, double lo, double hi) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> at(wanted.size(), nan);
  const std::vector<size_t> order = finite_order(wanted);
  if (order.empty()) return at;
  if (!(gap > 0)) {
    for (size_t i : order) at[i] = wanted[i];
    return at;
  }
  // Each text at its mark, those that would cover the last one drawn left out.
  auto thinned = [&] {
    std::fill(at.begin(), at.end(), nan);
    double last = -std::numeric_limits<double>::infinity();
    for (size_t i : order)
      if (wanted[i] - last >= gap) at[i] = last = wanted[i];
    return at;
  };
  const double room = hi - lo;
  if (!(room >= gap * static_cast<double>(order.size() - 1))) return thinned();
  std::vector<Block> blocks;
  blocks.reserve(order.size());
  auto place = [&](Block& b) {
    const double top = hi - gap * static_cast<double>(b.count - 1);
    b.at = std::clamp(b.sum / static_cast<double>(b.count), lo, top);
  };
  for (size_t k = 0; k < order.size(); ++k) {
    Block b{k, 1, wanted[order[k]], 0.0};
    place(b);
    // Merge with the block above while the two would touch.
    while (!blocks.empty()) {
      Block& prev = blocks.back();
      if (prev.at + gap * static_cast<double>(prev.count) <= b.at) break;
      prev.sum += b.sum - gap * static_cast<double>(prev.count) * static_cast<double>(b.count);
      prev.count += b.count;
      place(prev);
      b = prev;
      blocks.pop_back();
    }
    blocks.push_back(b);
  }
  for (const Block& b : blocks)
    for (size_t j = 0; j < b.count; ++j) {
      at[order[b.first + j]] = b.at + gap * static_cast<double>(j);
    }
  // A long run of marks a little closer than `gap` pushes its last texts
  // beside the marks of others: a text nearer a neighbouring mark of its
  // own (half a gap or more from its mark; a closer one is part of its
  // cluster) than to its mark would read as that one's, so the texts are
  // thinned instead.
  auto reads_as = [&](size_t k, size_t j) {
    const double p = at[order[k]], w = wanted[order[k]], v = wanted[order[j]];
    return std::fabs(v - w) >= gap / 2 && std::fabs(p - v) < std::fabs(p - w);
  };
  for (size_t k = 0; k < order.size(); ++k)
    if ((k > 0 && reads_as(k, k - 1)) || (k + 1 < order.size() && reads_as(k, k + 1))) return thinned();
  return at;
}

bool TextBoxes::take(const TextBox& b) {
  if (!(b.left <= b.right && b.top <= b.bottom)) return false;
  const int64_t x0 = cell_of(b.left), x1 = cell_of(b.right), y0 = cell_of(b.top), y1 = cell_of(b.bottom);
  // A box reaching over thousands of cells is checked against every kept box
  // and kept apart from the grid.
  const bool huge = (x1 - x0 + 1) * (y1 - y0 + 1) > 4096;
  auto covers = [&](const TextBox& o) {
    return b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom;
  };
  if (huge) {
    for (const TextBox& o : boxes_)
      if (covers(o)) return false;
  } else {
    for (uint32_t k : wide_)
      if (covers(boxes_[k])) return false;
    for (int64_t cy = y0; cy <= y1; ++cy)
      for (int64_t cx = x0; cx <= x1; ++cx) {
        const auto it = cells_.find(cx * 4000003 + cy);
        if (it == cells_.end()) continue;
        for (uint32_t k : it->second)
          if (covers(boxes_[k])) return false;
      }
  }
  const auto k = static_cast<uint32_t>(boxes_.size());
  boxes_.push_back(b);
  if (huge) {
    wide_.push_back(k);
    return true;
  }
  // Two cells sharing a key only cost comparisons: covers() decides.
  for (int64_t cy = y0; cy <= y1; ++cy)
    for (int64_t cx = x0; cx <= x1; ++cx) cells_[cx * 4000003 + cy].push_back(k);
  return true;
}

}  // namespace zq::plot
