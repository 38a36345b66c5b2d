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
//
// Texts that stand freely beside their marks (the labels over scattered
// points) are taken one by one, the most important first: one that would
// cover a text taken before is left out.
//
//   TextBoxes taken;
//   if (taken.take({x - w / 2, y - 0.75 * fs, x + w / 2, y + 0.25 * fs})) write it;
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace zq::plot {

// Places in the order of `wanted` (pixels along one axis), neighbours at
// least `gap` apart and inside [lo, hi]; NaN for a text left out (and for
// a NaN wish). Texts that already stand apart keep their places exactly.
std::vector<double> spread_labels(std::span<const double> wanted, double gap, double lo, double hi);

struct TextBox {
  double left, top, right, bottom;
};

class TextBoxes {
 public:
  // True, and the box kept, when it covers no box kept before (boxes that
  // only touch do not cover each other). A box with a NaN side is refused.
  bool take(const TextBox& box);

 private:
  std::vector<TextBox> boxes_;
  // The boxes by the cells of a coarse grid that they reach.
  std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;  // boxes too large for the grid
};

}  // namespace zq::plot
