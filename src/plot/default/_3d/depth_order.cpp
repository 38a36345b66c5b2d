/*
 * Orders elements for painting by a descending sort permutation, so nearer ones cover farther
 * ones.
 */
#include "plot/default/_3d/depth_order.hpp"

#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

std::vector<size_t> plot3d_far_first(std::span<const double> depths) {
  return sort_order_permutation(depths.size(), depths, {}, "desc");
}

}  // namespace zq::plot
