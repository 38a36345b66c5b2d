/*
 * Writes a text label for each mark with a usable value and box into the page's root SVG, in one
 * pass that copies the source through and inserts as it goes. A stack mirrors the open elements; a
 * label is queued on its mark's parent and written just before that parent closes. It therefore
 * shares the mark's coordinate system and is painted after the mark's siblings. The number's text
 * comes from the format helpers, its place from the mark's box, and its ink from what lies behind
 * it.
 */
#include "plot/chart_methods/value_labels.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "html/mark_facts.hpp"
#include "html/svg_export.hpp"
#include "html/svg_shape_box.hpp"
#include "html/svg_tags.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/statistical/common/css_colour.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

namespace {

// A value label: the face where the call names none (the size is always
// the call's) and its two inks.
constexpr TextRole kLabelText = {{kSystemUiFace}, {0xf1f5f9, 0x1f2937}};

// The dark ink where it reads 3:1 on the background, else the light one.
uint32_t ink_on(uint32_t background) {
  // Both inks are tried against the colour directly behind the label, which may be a bar's fill
  // and not the page.
  const TextPair& ink = kLabelText.ink;
  return contrast_ratio(ink.dark, background) >= 3.0 ? ink.dark : ink.light;
}

// A ".Nt" format: the count of digits and the type letter.
bool read_format(std::string_view f, int& digits, char& type) {
  if (f.size() < 3 || f[0] != '.') return false;
  size_t i = 1;
  int64_t d = 0;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
    // The count is capped so that a long run of digits cannot overflow; a capped value is still
    // far above the 100 the formatters accept, so it ends in the plain number text.
    d = std::min<int64_t>(d * 10 + (f[i] - '0'), 1000000);
    ++i;
  }
  // At least one digit and exactly one closing letter are required: ".2f" gives 2 and 'f', while
  // ".f" and ".2fx" are refused.
  if (i == 1 || i + 1 != f.size()) return false;
  type = f[i];
  if (type != 'f' && type != 's' && type != '%' && type != 'e' && type != 'g') return false;
  digits = static_cast<int>(d);
  return true;
}

// One label waiting for the end of its mark's parent.
struct Label {
  std::string text;  // the whole <text> element
};

}  // namespace

std::string value_label_text(double v, const std::optional<std::string>& format) {
  if (!format || format->empty() || *format == "true") {
    std::string out;
    push_value_text(out, v);
    return out;
  }
  int digits = 0;
  char type = 0;
  if (!read_format(*format, digits, type)) return script_number_text(v);
  std::optional<std::string> s;
  switch (type) {
    case 'f': s = script_to_fixed(v, digits); break;
    case '%':
      // The value is taken as a fraction: 0.256 with ".1%" gives "25.6%".
      s = script_to_fixed(v * 100, digits);
      if (s) *s += '%';
      break;
    case 'e': s = script_to_exponential(v, digits); break;
    case 'g': s = script_to_precision(v, digits); break;
    // For 's' the digits are decimals after scaling, not significant digits: 1234567 with ".2s" is
    // divided twice to 1.234567 and gives "1.23M". Scaling stops at the fourth step, so 1e15 with
    // ".0s" gives "1000T".
    default: {
      double a = std::fabs(v);
      int k = 0;
      while (a >= 1000 && k < 4) {
        a /= 1000;
        ++k;
      }
      s = script_to_fixed(v < 0 ? -a : a, digits);
      // The explicit length 5 is needed because the string starts with a null character, a
      // placeholder that lets k index the suffixes directly; k of 0 adds nothing.
      if (s) *s += std::string_view("\0KMBT", 5).substr(static_cast<size_t>(k), k ? 1 : 0);
    }
  }
  // A digit count the formatter refuses, as in ".0g" or ".200f", falls back to the plain number.
  return s.value_or(script_number_text(v));
}

std::string draw_value_labels(std::string_view page, const ValueLabelSettings& s) {
  const html::SvgSpan span = html::root_svg_span(page);
  if (!span.found()) return std::string(page);
  const std::string_view position = s.position.empty() ? std::string_view("auto") : std::string_view(s.position);
  const double angle = s.angle.value_or(0.0);
  // A size of 0 means the default of 11.
  const double size = s.font_size ? s.font_size : 11;
  // The call's face escaped for the attribute, once for every label.
  const std::string face = xml_escaped(s.font_family.empty() ? kLabelText.font.family : std::string_view(s.font_family));
  const bool hide_wide = s.uniform_min > 0 && s.uniform_mode == "hide";
  const uint32_t background =
      css_colour(html::page_background_css(page)).value_or(kDefaultPageBackground);

  const html::MarkFacts facts(page);
  std::string out;
  out.reserve(page.size() + page.size() / 4);
  out.append(page.substr(0, span.begin));
  const std::string_view svg = page.substr(span.begin, span.end - span.begin);
  // The open elements, each with the labels of the marks inside it.
  std::vector<std::vector<Label>> open;
  size_t copied = 0;
  html::SvgTagReader reader(svg);
  while (std::optional<html::SvgTag> tag = reader.next()) {
    if (tag->closing) {
      out.append(svg.substr(copied, tag->begin - copied));
      // The closing tag itself is left uncopied, so the labels land before it and it goes out with
      // the next stretch.
      copied = tag->begin;
      if (!open.empty()) {
        for (const Label& l : open.back()) out += l.text;
        open.pop_back();
      }
      continue;
    }
    // A mark's value: its own attribute, else what the page states for it.
    std::optional<std::string> stated;
    std::optional<std::string_view> value = tag->attr("data-v");
    // The value may be a view into the stated string, which is why that string is declared outside
    // this condition and must live as long as the value is used.
    if (!value && tag->name != "text" && (stated = facts.of("data-v", tag->attr("data-idx")))) value = *stated;
    // Text elements are never labelled, and a mark already carrying the flag is passed over, so a
    // second run does not label it twice.
    const bool labels = value && tag->name != "text" && tag->attr("data-zq-text") != std::string_view("1");
    if (labels) {
      // The mark is marked as labelled, as the page script marks it.
      const size_t mark_end = tag->end - (tag->self_closing ? 2 : 1);
      out.append(svg.substr(copied, mark_end - copied));
      out += " data-zq-text=\"1\"";
      copied = mark_end;
      const std::optional<double> v = html::parse_float_prefix(*value);
      std::optional<html::ShapeBox> box = v && std::isfinite(*v) ? html::shape_box(*tag) : std::nullopt;
      if (box && !open.empty()) {
        double x = box->x + box->width / 2, y = 0;
        std::string_view anchor = "middle", where = position;
        if (tag->name == "rect") {
          // At size 11 the limit is 17.6: under "auto" a bar 20 high takes its label inside, one
          // 17 high outside.
          if (where == "auto") where = box->height > 1.6 * size ? "inside" : "outside";
          // The y is a text baseline, so a third of the size is added to look centred: a bar at y
          // 100, 30 high, with size 12 gives 119. Positions other than "inside" start 4 above the
          // bar.
          y = where == "inside" ? box->y + box->height / 2 + size / 3 : box->y - 4;
          // A bar clearly wider than tall is taken as horizontal and labelled past its right end:
          // at x 60, 120 wide and 20 high, the text starts at 186.
          if (where == "outside" && box->width > 1.5 * box->height && box->x > 50) {
            x = box->x + box->width + 6;
            y = box->y + box->height / 2 + size / 3;
            anchor = "start";
          }
        } else {
          y = box->y - 6;
        }
        const std::string text = value_label_text(*v, s.format);
        std::string fill = s.color;
        if (fill.empty()) {
          uint32_t behind = background;
          // A fill that cannot be read as a colour falls back to the page's background.
          if (where == "inside") behind = css_colour(tag->attr("fill").value_or("")).value_or(background);
          push_colour(fill, ink_on(behind));
        }
        const std::string xs = script_number_text(x), ys = script_number_text(y);
        Label l;
        l.text = "<text x=\"" + xs + "\" y=\"" + ys + "\" text-anchor=\"";
        l.text.append(anchor).push_back('"');
        push_font(l.text, {face});
        l.text += " font-size=\"" + script_number_text(size) + "\" fill=\"";
        append_xml_escaped(l.text, fill);
        l.text += "\" pointer-events=\"none\" class=\"zq-vt\"";
        // The rotation turns about the label's own anchor point, so the label stays at its mark.
        if (angle != 0)
          l.text += " transform=\"rotate(" + script_number_text(angle) + " " + xs + " " + ys + ")\"";
        // The label goes with its mark through every re-layout.
        if (const std::optional<std::string_view> idx = tag->attr("data-idx")) {
          l.text += " data-of=\"";
          // The index is copied as it stands in the source attribute, so it is not escaped again.
          l.text.append(*idx);
          l.text += '"';
        }
        // A label too wide for its mark is hidden but still written, and the width is only an
        // estimate.
        if (hide_wide && text_width_estimate(text, size) > box->width) l.text += " style=\"display:none\"";
        l.text += ">";
        append_xml_escaped(l.text, text);
        l.text += "</text>";
        open.back().push_back(std::move(l));
      }
    }
    // The mark's own level is opened only after its label is queued; opened earlier, a mark with
    // children would get the label inside itself and not in its parent.
    if (tag->opens()) open.emplace_back();
  }
  // The last closing tag is still waiting here, together with anything after it.
  out.append(svg.substr(copied));
  out.append(page.substr(span.end));
  return out;
}

}  // namespace zq::plot
