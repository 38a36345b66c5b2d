// What a page's re-layout needs to know, written once by the renderer.
// Bars: on the SVG root, data-zq-bars = "orientation mode low high[ legend]"
// (v or h; plain, group, stack, share, steps or icons; the values at the
// start and at the end of the value axis), on each bar and category label
// data-slot, the place of its category along the category axis, and on what
// follows a bar (a highlight, a value label, a connector) data-of, the
// bar's data-idx. Other plots (lines, areas, points): on the SVG root,
// data-zq-values = "low high[ stack][ legend]", the values at the bottom and
// the top of the plot, and on the marks their values (data-pts, data-y).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zq::plot {

enum class BarLayoutMode { Plain, Group, Stack, Share, Steps, Icons, Stacks };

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

struct ValueAxisFacts {
  double low = 0.0;   // the value at the plot's bottom
  double high = 1.0;  // the value at its top
  bool stacked = false;  // areas pile up in the order of their series
  // A legend whose entries hide series: the page carries its layout at once.
  bool legend = false;
};

// Adds data-zq-values to the SVG root tag that begins at `root` in `out`.
void svg_add_value_axis(std::string& out, size_t root, const ValueAxisFacts& facts);

// Adds data-zq (the plot area "left,top,width,height") to the SVG root tag
// that begins at `root` in `out`, for pictures whose area is known only once
// the tag is written.
void svg_add_plot_area(std::string& out, size_t root, int32_t left, int32_t top, int32_t width, int32_t height);

// " data-of=\"i\"": what follows the mark whose data-idx is i.
void push_follower_of(std::string& out, size_t mark);

// "data-slot=\"i\" " followed by `style`: the attributes of category label i,
// tied to its slot.
std::string bar_slot_style(size_t slot, std::string_view style);

}  // namespace zq::plot
