// Texts that stand beside marks at their values (the names at the ends of a
// slope, one per row) moved apart so that they do not cover each other:
// each stays as near its mark as its neighbours allow (touching texts move
// as one block, centred on where its members want to be), all inside the
// room given. Where the room cannot hold them all, the texts are left at
// their marks and those that would cover one drawn before (top to bottom)
// are left out; the marks keep their names in their cards.
//
//   std::vector<double> at = spread_labels(wanted_y, 11.0, top, bottom);
//   for (i ...) if (!std::isnan(at[i])) write the label at at[i];
#pragma once
#include <span>
#include <vector>

namespace zq::plot {

// Places in the order of `wanted` (pixels along one axis), neighbours at
// least `gap` apart and inside [lo, hi]; NaN for a text left out (and for
// a NaN wish). Texts that already stand apart keep their places exactly.
std::vector<double> spread_labels(std::span<const double> wanted, double gap, double lo, double hi);

}  // namespace zq::plot
