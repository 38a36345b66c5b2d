// Node floors: for a block of queries, a lower bound on the distance from
// each query to every row below each node, from matrix products over the
// rows in tree order (each block of rows stays in cache while all queries of
// the block pass). The walk then skips every node whose floor is no nearer
// than its farthest kept candidate, so with data that the tree cannot prune
// it touches a few leaves instead of all of them, and the heap ends as the
// plain walk leaves it.
#include "ml/linalg/blas.hpp"
#include "ml/neighbors/distance.hpp"
#include "ml/neighbors/kdtree.hpp"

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
  // One product gives |q|^2 + |r|^2 - 2 q.r: the query rows carry (q, |q|^2,
  // 1), the rows (-2 r, 1, |r|^2), both norms as computed here.
  const std::size_t k = d + 2;
  thread_local std::vector<double> qnorm, lhs, rhs, products;
  qnorm.resize(m);
  lhs.assign(m * k, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    double s = 0.0;
    for (std::size_t j = 0; j < d; ++j) s += queries[i * stride + j] * queries[i * stride + j];
    qnorm[i] = s;
    if (!(s <= kFloorMaxNorm)) continue;  // NaN or too large: its floors stay -infinity
    std::copy_n(queries + i * stride, d, lhs.data() + i * k);
    lhs[i * k + d] = s;
    lhs[i * k + d + 1] = 1.0;
  }
  // The product (a sum of d + 2 terms in any order) lies within (d + 2)
  // units of the sum of its terms' sizes, which is at most 2(|q|^2 + |r|^2);
  // the computed norms lie within d units of theirs. So the true squared
  // distance is at least the product less 3(d + 2) units of |q|^2 + |r|^2:
  // `slack` allows 4(d + 4) units, with the largest |r|^2 of the leaf.
  // squared_distance falls short of the true distance by at most (d + 3)
  // units of it, which `shrink` allows for with room.
  const double dd = static_cast<double>(d);
  const double slack = 4.0 * (dd + 4.0) * kUnit;
  const double shrink = 1.0 - 2.0 * (dd + 6.0) * kUnit;
  const std::size_t chunk = std::max(kLeafRows, kProductMultiplyAdds / std::max<std::size_t>(1, m * k));
  const std::size_t n_leaves = tree.leaves.size();
  for (std::size_t first = 0; first < n_leaves;) {
    const std::size_t s = tree.nodes[tree.leaves[first]].start;
    std::size_t last = first + 1;
    while (last < n_leaves && tree.nodes[tree.leaves[last]].end - s <= chunk) ++last;
    const std::size_t e = tree.nodes[tree.leaves[last - 1]].end, width = e - s;
    if (products.size() < m * width) products.resize(m * width);
    if (rhs.size() < width * k) rhs.resize(width * k);
    for (std::size_t r = 0; r < width; ++r) {
      const double* row = tree.points.data() + (s + r) * d;
      double* out = rhs.data() + r * k;
      for (std::size_t j = 0; j < d; ++j) out[j] = -2.0 * row[j];
      out[d] = 1.0;
      out[d + 1] = tree.norms[s + r];
    }
    linalg::blas::gemm(CblasNoTrans, CblasTrans, m, width, k, 1.0, lhs.data(), k, rhs.data(), k, 0.0,
                       products.data(), width);
    for (std::size_t l = first; l < last; ++l) {
      const KdNode& leaf = tree.nodes[tree.leaves[l]];
      const double widest = *std::max_element(tree.norms.begin() + leaf.start, tree.norms.begin() + leaf.end);
      for (std::size_t i = 0; i < m; ++i) {
        const double qn = qnorm[i];
        if (!(qn <= kFloorMaxNorm)) continue;
        const double low = lowest(products.data() + i * width + (leaf.start - s), leaf.end - leaf.start) -
                           slack * (qn + widest);
        if (low > 0.0) floors[i * n_nodes + tree.leaves[l]] = float_below(low * shrink - kTiny);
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
