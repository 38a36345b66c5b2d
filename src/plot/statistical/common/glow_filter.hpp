// Glow filters for <defs>: a Gaussian blur of the element laid under the
// element itself. Families differ only in the id, the filter region and the
// blur; the element shape is written once here.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace zq::plot {

struct GlowFilter {
  std::string_view id;
  std::string_view x;       // filter region, e.g. "-80%"
  std::string_view y;
  std::string_view width;   // e.g. "360%"
  std::string_view height;
  std::string_view std_deviation;  // e.g. "2.5"
  std::string_view result = "b";   // name of the blurred copy
};

// <filter id="{id}" x=".." y=".." width=".." height=".."><feGaussianBlur
// stdDeviation=".." result="b"/><feMerge><feMergeNode in="b"/><feMergeNode
// in="SourceGraphic"/></feMerge></filter>
void svg_write_glow_filter(std::string& out, const GlowFilter& filter);
// "<defs>", each filter in order, "</defs>".
void svg_write_glow_defs(std::string& out, std::span<const GlowFilter> filters);

}  // namespace zq::plot
