/*
 * Writes SVG filters that blur an element and merge the blur with the original; all strings are
 * appended unescaped, as given.
 */
#include "plot/statistical/common/glow_filter.hpp"

namespace zq::plot {

void svg_write_glow_filter(std::string& out, const GlowFilter& f) {
  out.append("<filter id=\"").append(f.id);
  out.append("\" x=\"").append(f.x);
  out.append("\" y=\"").append(f.y);
  out.append("\" width=\"").append(f.width);
  out.append("\" height=\"").append(f.height);
  out.append("\"><feGaussianBlur stdDeviation=\"").append(f.std_deviation);
  out.append("\" result=\"").append(f.result);
  // Later merge nodes paint over earlier ones, so the blur must come before SourceGraphic to lie
  // beneath it.
  out.append("\"/><feMerge><feMergeNode in=\"").append(f.result);
  out.append("\"/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>");
}

void svg_write_glow_defs(std::string& out, std::span<const GlowFilter> filters) {
  out.append("<defs>");
  for (const GlowFilter& f : filters) svg_write_glow_filter(out, f);
  out.append("</defs>");
}

}  // namespace zq::plot
