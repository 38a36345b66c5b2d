#include "plot/chart_methods/corner_radius.hpp"

#include <algorithm>

#include "html/svg_export.hpp"
#include "html/svg_tags.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

namespace {

// The tag's attributes without rx and ry.
void append_without_radius(std::string& out, std::string_view attrs) {
  size_t i = 0;
  while (i < attrs.size()) {
    const size_t start = i;
    while (i < attrs.size() && attrs[i] == ' ') ++i;
    const size_t name = i;
    while (i < attrs.size() && attrs[i] != '=' && attrs[i] != ' ') ++i;
    const std::string_view key = attrs.substr(name, i - name);
    if (i < attrs.size() && attrs[i] == '=') {
      ++i;
      if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
        const size_t close = attrs.find(attrs[i], i + 1);
        i = close == std::string_view::npos ? attrs.size() : close + 1;
      }
    }
    if (key != "rx" && key != "ry") out.append(attrs.substr(start, i - start));
    if (i == start) ++i;
  }
}

}  // namespace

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
      value = script_number_text(std::min(tag->number("width"), tag->number("height")) * *share);
    } else {
      value = std::string(radius);
    }
    out.append(svg.substr(copied, tag->begin - copied));
    out += "<rect";
    append_without_radius(out, tag->attrs);
    out += " rx=\"";
    append_xml_escaped(out, value);
    out += "\" ry=\"";
    append_xml_escaped(out, value);
    out += tag->self_closing ? "\"/>" : "\">";
    copied = tag->end;
  }
  out.append(svg.substr(copied));
  out.append(page.substr(span.end));
  return out;
}

}  // namespace zq::plot
