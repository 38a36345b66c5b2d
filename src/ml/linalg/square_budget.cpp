/*
 * Checks that the square matrices of a fit can be held in memory, and throws before they are
 * allocated.
 */
#include "ml/linalg/square_budget.hpp"

#include "core/sys/memory_budget.hpp"
#include "ml/linalg/matrix.hpp"

#include <limits>
#include <string>

namespace zq::ml::linalg {

void require_square_matrices(std::size_t d, std::size_t copies, std::size_t extra) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const std::size_t side = d > kMax - extra ? kMax : d + extra;
  // Dividing before each multiplication keeps the products from wrapping, and side 0 passes before
  // it could divide. A side saturated at kMax fails at once.
  const bool fits = side == 0 || (side <= kMax / side && (copies == 0 || side * side <= kMax / copies) &&
                                  memory_can_hold(side * side * copies, sizeof(double)));
  if (!fits) {
    const std::string w = std::to_string(d);
    throw InputError("X has " + w + " features: the " + w + " x " + w +
                     " matrices of this fit need more memory than is available");
  }
}

}  // namespace zq::ml::linalg
