// Node floors: for a block of queries, a lower bound on the distance from
// each query to every row below each node, from matrix products over the
// rows in tree order (each block of rows stays in cache while all queries of
// the block pass). The walk then skips every node whose floor is no nearer
// than its farthest kept candidate, so with data that the tree cannot prune
// it touches a few leaves instead of all of them, and the heap ends as the
// plain walk leaves it.
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/kdtree.hpp"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::neighbors {

namespace {

constexpr double kUnit = 0x1p-53;
// Below this the relative bounds do not hold (subnormal products): floors
// are lowered by it.
constexpr double kTiny = 1e-300;
// Multiply-adds per product call: small enough that the library keeps the
// call on the calling thread.
constexpr std::size_t kProductMultiplyAdds = 131072;

// The largest float not above v.
float float_below(double v) {
  if (!(v <= static_cast<double>(std::numeric_limits<float>::max()))) return std::numeric_limits<float>::max();
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

// The smallest of n finite values, two lanes at a time.
double lowest(const double* v, std::size_t n) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  Lane2 a = {inf, inf}, b = a;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const Lane2 x = load2(v + i), y = load2(v + i + 2);
    a = x < a ? x : a;
    b = y < b ? y : b;
  }
  a = b < a ? b : a;
  double low = a[1] < a[0] ? a[1] : a[0];
  for (; i < n; ++i) low = v[i] < low ? v[i] : low;
  return low;
}

}  // namespace

void kdtree_node_floors(const KdTree& tree, const double* queries, std::size_t stride, std::size_t m,
                        std::vector<float>& floors) {
  const std::size_t d = tree.n_features, n_nodes = tree.nodes.size();
  floors.assign(m * n_nodes, -std::numeric_limits<float>::infinity());
  if (m == 0 || n_nodes == 0) return;
  thread_local std::vector<double> qnorm, products;
  qnorm.resize(m);
  for (std::size_t i = 0; i < m; ++i) {
    double s = 0.0;
    for (std::size_t j = 0; j < d; ++j) s += queries[i * stride + j] * queries[i * stride + j];
    qnorm[i] = s;
  }
  // |q|^2 + |r|^2 - 2 q.r as computed (sums of d products, in any order,
  // each within d units of its terms) falls short of the true squared
  // distance by less than 2(d + 2) units of |q|^2 + |r|^2; the factor `keep`
  // allows twice that. squared_distance falls short of the true distance by
  // at most (d + 3) units of it, which `shrink` allows for with room.
  const double dd = static_cast<double>(d);
  const double keep = 1.0 - 4.0 * (dd + 4.0) * kUnit;
  const double shrink = 1.0 - 2.0 * (dd + 6.0) * kUnit;
  const std::size_t chunk = std::max(kLeafRows, kProductMultiplyAdds / std::max<std::size_t>(1, m * d));
  const std::size_t n_leaves = tree.leaves.size();
  for (std::size_t first = 0; first < n_leaves;) {
    const std::size_t s = tree.nodes[tree.leaves[first]].start;
    std::size_t last = first + 1;
    while (last < n_leaves && tree.nodes[tree.leaves[last]].end - s <= chunk) ++last;
    const std::size_t e = tree.nodes[tree.leaves[last - 1]].end, width = e - s;
    if (products.size() < m * width) products.resize(m * width);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<blasint>(m), static_cast<blasint>(width),
                static_cast<blasint>(d), 1.0, queries, static_cast<blasint>(stride), tree.points.data() + s * d,
                static_cast<blasint>(d), 0.0, products.data(), static_cast<blasint>(width));
    for (std::size_t i = 0; i < m; ++i) {
      const double qn = qnorm[i];
      if (!(qn <= kFloorMaxNorm)) continue;  // NaN or too large: stays -infinity
      double* g = products.data() + i * width;
      const double* norms = tree.norms.data() + s;
      for (std::size_t r = 0; r < width; ++r) g[r] = (qn + norms[r]) * keep - 2.0 * g[r];
      float* f = floors.data() + i * n_nodes;
      for (std::size_t l = first; l < last; ++l) {
        const KdNode& leaf = tree.nodes[tree.leaves[l]];
        const double low = lowest(g + (leaf.start - s), leaf.end - leaf.start);
        if (low > 0.0) f[tree.leaves[l]] = float_below(low * shrink - kTiny);
      }
    }
    first = last;
  }
  // A node's floor is the lower of its children's (children come after
  // their parent in the node list).
  for (std::size_t i = 0; i < m; ++i) {
    float* f = floors.data() + i * n_nodes;
    for (std::size_t a = n_nodes; a-- > 0;) {
      const KdNode& node = tree.nodes[a];
      if (node.left != kNoChild) f[a] = std::min(f[node.left], f[node.right]);
    }
  }
}

}  // namespace zq::ml::neighbors
