// What a page's re-layout needs to know about its bars, written once by the
// renderer: on the SVG root, data-zq-bars = "orientation mode low high[ legend]"
// (v or h; plain, group or stack; the values at the start and at the end of
// the value axis), and on each bar and category label data-slot, the place
// of its category along the category axis (see write_bar_slot).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zq::plot {

enum class BarLayoutMode { Plain, Group, Stack };

struct BarLayoutFacts {
  bool horizontal = false;
  BarLayoutMode mode = BarLayoutMode::Plain;
  double low = 0.0;   // the value at the value axis' start (bottom or left)
  double high = 1.0;  // the value at its end
  // Plain bars with legend entries of their own (colour groups): written as
  // a fifth word, "legend", so that the page carries its bar layout at once.
  bool own_legend = false;
};

// Adds data-zq-bars to the SVG root tag that begins at `root` in `out`
// (before the tag's closing '>'); nothing when no tag begins there.
void svg_add_bar_layout(std::string& out, size_t root, const BarLayoutFacts& facts);

// "data-slot=\"i\" " followed by `style`: the attributes of category label i,
// tied to its slot.
std::string bar_slot_style(size_t slot, std::string_view style);

}  // namespace zq::plot
