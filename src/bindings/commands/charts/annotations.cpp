/*
 * Turns a list of chart notes into SVG text and places it in a finished page.
 * render_chart_annotations gets the text from annotation_markup, where append_one adds each note
 * in list order to one shared string. The result is wrapped in a group and inserted near the end
 * of the page's last SVG. A note's text, colours, dash and fill are escaped as they are written. A
 * page without notes, or without an SVG, comes back unchanged.
 */
#include "bindings/commands/charts/annotations.hpp"

#include "core/text/number_text.hpp"
#include "html/escape.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/theme/statistical_theme.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zq::charts {

namespace {

// Two decimals rounded from the exact binary value, an exact tie going to
// the even digit (the C library's correctly rounded fixed form).
void append_two_decimals(std::string& out, double v) {
  // The longest finite double needs 309 digits, a point, two decimals and a sign, 313 characters,
  // so it fits. As an example of a tie, 0.125 gives 0.12.
  char buf[400];
  const int len = std::snprintf(buf, sizeof buf, "%.2f", v);
  if (len > 0) out.append(buf, static_cast<size_t>(std::min(len, static_cast<int>(sizeof buf) - 1)));
}


// A coordinate: plain units, or a fraction of the canvas as a percentage.
void append_coord(std::string& out, double v, bool frac) {
  // With frac set, 0.5 becomes 50.00%; without it, the number is written as it stands.
  if (frac) {
    append_two_decimals(out, v * 100.0);
    out += '%';
  } else {
    text::append_plain_decimal(out, v);
  }
}

// A note's face; its size is the note's own.
constexpr plot::FontRole kNoteFont{plot::kSansFace};

// Colours, dashes and fills go into attribute values: escaped for that place.
void append_attr(std::string& out, std::string_view v) { plot::append_xml_escaped(out, v); }

void append_one(std::string& out, const Annotation& a) {
  // A note that does not say is taken to use fractions of the canvas.
  const bool frac = a.frac.value_or(true);
  const std::string_view colour = a.color ? std::string_view(*a.color) : std::string_view("#ef4444");
  // Built once up front, because lines, arrows and rectangles all end with the same stroke
  // attributes.
  std::string stroke;  // stroke="{C}" stroke-width="{SW}"{D}{O}
  stroke += " stroke=\"";
  append_attr(stroke, colour);
  stroke += "\" stroke-width=\"";
  text::append_plain_decimal(stroke, a.stroke_width.value_or(1.5));
  stroke += '"';
  if (a.dash && !a.dash->empty()) {
    stroke += " stroke-dasharray=\"";
    append_attr(stroke, *a.dash);
    stroke += '"';
  }
  std::string opacity;
  const double o = a.opacity.value_or(1.0);
  // Full opacity is left out as the SVG default. The test is negated so that NaN, which fails
  // every comparison, counts as different from 1 and is still written.
  if (!(std::fabs(o - 1.0) < 0.000001)) {
    opacity += " opacity=\"";
    append_two_decimals(opacity, o);
    opacity += '"';
  }
  // Reads the note's text without checking it, so callers must make sure it is set.
  auto label = [&](std::string_view head, double default_size) {
    // head holds the position attributes, up to and including the blank
    // before font-size.
    out += head;
    out += "font-size=\"";
    text::append_plain_decimal(out, a.font_size.value_or(default_size));
    out += "\" fill=\"";
    append_attr(out, colour);
    out += '"';
    plot::push_font(out, kNoteFont);
    out += '>';
    html::append_html_escaped(out, *a.text);
    out += "</text>";
  };

  if (a.kind == "hline") {
    std::string y;
    append_coord(y, a.y.value_or(0.5), frac);
    out += "<line x1=\"0\" x2=\"100%\" y1=\"" + y + "\" y2=\"" + y + "\"";
    out += stroke;
    out += opacity;
    out += "/>";
    // SVG y grows downwards, so a dy of -3 lifts the label just above its line.
    if (a.text) label("<text x=\"6\" y=\"" + y + "\" dy=\"-3\" ", 11);
  } else if (a.kind == "vline") {
    std::string x;
    append_coord(x, a.x.value_or(0.5), frac);
    out += "<line y1=\"0\" y2=\"100%\" x1=\"" + x + "\" x2=\"" + x + "\"";
    out += stroke;
    out += opacity;
    out += "/>";
    if (a.text) label("<text x=\"" + x + "\" y=\"14\" dx=\"4\" ", 11);
  } else if (a.kind == "line" || a.kind == "arrow") {
    std::string marker;
    if (a.kind == "arrow") {
      // The id uses the length of the output so far. That length grows with every arrow written,
      // so two arrows in one list cannot share an id; an arrow that opens the list gets zq-ar-0.
      // It must be taken before the definition is appended.
      std::string id = "zq-ar-";
      text::append_uint(id, out.size());
      out += "<defs><marker id=\"" + id +
             "\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"6\" markerHeight=\"6\" "
             "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"";
      // The head is filled with the note's colour directly, as a marker does not take it from the
      // line that refers to it. Hence one marker per arrow.
      append_attr(out, colour);
      out += "\"/></marker></defs>";
      marker = " marker-end=\"url(#" + id + ")\"";
    }
    out += "<line x1=\"";
    append_coord(out, a.x.value_or(0.0), frac);
    out += "\" y1=\"";
    append_coord(out, a.y.value_or(0.0), frac);
    out += "\" x2=\"";
    append_coord(out, a.x2.value_or(1.0), frac);
    out += "\" y2=\"";
    append_coord(out, a.y2.value_or(1.0), frac);
    out += '"';
    out += stroke;
    out += opacity;
    out += marker;
    out += "/>";
  } else if (a.kind == "rect") {
    const double x0 = a.x.value_or(0.0), y0 = a.y.value_or(0.0);
    // SVG does not allow a negative size, so corners given in reverse collapse instead of being
    // swapped: x 0.6 with x2 0.25 gives width 0. NaN is tested first because std::max(NaN, 0.0)
    // would return NaN.
    auto extent = [](double d) { return std::isnan(d) ? 0.0 : std::max(d, 0.0); };
    out += "<rect x=\"";
    append_coord(out, x0, frac);
    out += "\" y=\"";
    append_coord(out, y0, frac);
    out += "\" width=\"";
    append_coord(out, extent(a.x2.value_or(1.0) - x0), frac);
    out += "\" height=\"";
    append_coord(out, extent(a.y2.value_or(1.0) - y0), frac);
    out += "\" fill=\"";
    append_attr(out, a.fill ? std::string_view(*a.fill) : std::string_view("none"));
    out += '"';
    out += stroke;
    out += opacity;
    out += "/>";
  } else if (a.kind == "text") {
    out += "<text x=\"";
    append_coord(out, a.x.value_or(0.5), frac);
    out += "\" y=\"";
    append_coord(out, a.y.value_or(0.5), frac);
    out += "\" font-size=\"";
    text::append_plain_decimal(out, a.font_size.value_or(13));
    out += '"';
    plot::push_font(out, kNoteFont);
    out += " fill=\"";
    append_attr(out, colour);
    out += '"';
    out += opacity;
    out += '>';
    // Without text the element is still written, only empty. A kind that matches no branch adds
    // nothing at all.
    if (a.text) html::append_html_escaped(out, *a.text);
    out += "</text>";
  }
}

}  // namespace

std::string annotation_markup(const std::vector<Annotation>& annotations) {
  std::string out;
  out.reserve(256 * annotations.size());
  for (const Annotation& a : annotations) append_one(out, a);
  return out;
}

std::string render_chart_annotations(std::string page, const All& options) {
  const auto& list = options.style.annotations;
  if (!list || list->empty()) return page;
  const std::string markup = annotation_markup(*list);
  // Happens when no note has a known kind; the page then gets no empty group.
  if (markup.empty()) return page;
  // SVG paints in document order, so going in at the end puts the notes on top of the chart.
  size_t at = page.rfind("</svg>");
  if (at == std::string::npos) return page;
  // A page drawn in a statistical theme closes its SVG with the theme's
  // filter definitions (svg_close): the notes go in front of them, so that
  // the definitions stay the SVG's last child.
  if (options.style.theme)
    if (const plot::ThemeRecord* theme = plot::theme_record(plot::parse_theme_name(*options.style.theme))) {
      const std::string defs = "<defs><filter id='" + std::string(theme->name) + "-p";
      // Searches backwards from the closing tag, so the nearest matching definitions before it are
      // found. If there are none, the position stays at the closing tag.
      if (const size_t d = page.rfind(defs, at); d != std::string::npos) at = d;
    }
  std::string group;
  // The wrapper around the notes takes 52 characters, so 64 spare bytes cover it without a second
  // allocation.
  group.reserve(markup.size() + 64);
  // Turning pointer events off lets hovering and clicking reach the chart elements beneath the
  // notes.
  group += "<g class=\"zq-annotations\" pointer-events=\"none\">";
  group += markup;
  group += "</g>";
  page.insert(at, group);
  return page;
}

}  // namespace zq::charts
