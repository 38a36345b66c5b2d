/*
 * Rebuilds the page's root SVG, copying its text through except for the opening tags of rects that
 * carry data-idx. Those tags lose any rx and ry they had, so neither appears twice, and get new
 * ones at the end. A page without a root SVG comes back unchanged.
 */
#include "plot/chart_methods/corner_radius.hpp"

#include <algorithm>

#include "html/svg_export.hpp"
#include "html/svg_tags.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

using html::append_attributes_without;

std::string draw_corner_radius(std::string_view page, std::string_view radius) {
  const html::SvgSpan span = html::root_svg_span(page);
  if (!span.found()) return std::string(page);
  std::optional<double> share;
  if (!radius.empty() && radius.back() == '%') {
    const std::optional<double> v = html::parse_float_prefix(radius);
    share = v ? *v / 100 : NAN;
  }
  std::string out;
  out.reserve(page.size() + page.size() / 16);
  out.append(page.substr(0, span.begin));
  const std::string_view svg = page.substr(span.begin, span.end - span.begin);
  size_t copied = 0;
  html::SvgTagReader reader(svg);
  while (std::optional<html::SvgTag> tag = reader.next()) {
    if (tag->name != "rect" || tag->closing || !tag->attr("data-idx")) continue;
    std::string value;
    if (share) {
      // With "50%", a rect 40 wide and 10 high gets min(40, 10) * 0.5 = 5.
      value = script_number_text(std::min(tag->number("width"), tag->number("height")) * *share);
    } else {
      value = std::string(radius);
    }
    out.append(svg.substr(copied, tag->begin - copied));
    out += "<rect";
    append_attributes_without(out, tag->attrs, [](std::string_view name) { return name == "rx" || name == "ry"; });
    out += " rx=\"";
    append_xml_escaped(out, value);
    out += "\" ry=\"";
    append_xml_escaped(out, value);
    out += tag->self_closing ? "\"/>" : "\">";
    // Moves past the replaced tag. Skipped tags leave this mark alone, so they are copied along
    // with the text around them.
    copied = tag->end;
  }
  out.append(svg.substr(copied));
  out.append(page.substr(span.end));
  return out;
}

}  // namespace zq::plot
