#include "plot/chart_methods/legend.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "html/escape.hpp"
#include "html/svg_export.hpp"
#include "html/mark_facts.hpp"
#include "html/svg_tags.hpp"
#include "plot/chart_methods/picture_entries.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/statistical/common/css_colour.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// The legend's measures, as the page's legend has always drawn it.
constexpr double kItemHeight = 22, kGap = 10, kPad = 10, kSwatch = 10, kBand = 42;
// An entry's name: its font and its two inks.
constexpr TextRole kEntryText = {{kTitleFace, 11}, {0xe5e7eb, 0x374151}};

}  // namespace

std::string_view legend_side_word(std::string_view position) {
  for (std::string_view side : {"top", "left", "right", "bottom"})
    if (position == side) return side;
  return "right";
}

std::string draw_legend(std::string_view page, std::string_view position) {
  const html::SvgSpan span = html::root_svg_span(page);
  if (!span.found()) return std::string(page);
  const std::string_view pos = legend_side_word(position);
  const std::string_view svg = page.substr(span.begin, span.end - span.begin);
  html::SvgTagReader reader(svg);
  const std::optional<html::SvgTag> root = reader.next();
  if (!root || root->name != "svg" || !root->opens()) return std::string(page);

  // The entries: the page's own legend entries, else its labelled marks.
  PictureEntries read = read_picture_entries(page, svg, reader);
  std::vector<PictureEntry>& items = read.legend;
  const std::vector<html::SvgTag>& entry_tags = read.legend_tags;
  if (items.empty()) items = std::move(read.categories);
  // A drawing that paints its own backdrop shows it behind the legend too,
  // where the picture grows.
  std::optional<uint32_t> backdrop;
  if (read.backdrop_fill) backdrop = css_colour(*read.backdrop_fill);
  if (items.empty()) return std::string(page);

  // The plot's area, with the page's defaults for what it does not say.
  double area[4] = {50, 36, 700, 360};
  if (const auto zq = root->attr("data-zq")) {
    std::string_view rest = *zq;
    for (double& v : area) {
      const size_t comma = rest.find(',');
      const std::optional<double> n = html::parse_float_prefix(rest.substr(0, comma));
      if (n && std::isfinite(*n) && *n != 0) v = *n;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  const double plot_left = area[0], plot_top = area[1];
  auto size_of = [&](std::string_view key, double fallback) {
    const std::optional<double> v = root->attr(key) ? html::parse_float_prefix(*root->attr(key)) : std::nullopt;
    return v && std::isfinite(*v) && *v != 0 ? *v : fallback;
  };
  const double w = size_of("width", 900), h = size_of("height", 480);
  const bool across = pos == "top" || pos == "bottom";
  double extra = 0;
  if (!across) {
    extra = 70;
    for (const PictureEntry& it : items)
      extra = std::max(extra, static_cast<double>(script_length(it.label)) * 8 + kSwatch + kPad + 24);
  }
  // A side legend taller than the picture wraps into columns side by side,
  // the picture growing by each: every entry stays inside it, and in reach.
  const double column_width = extra;
  size_t rows = items.size();
  if (!across) {
    const double first = plot_top + kItemHeight, last = h - kPad;
    rows = last > first ? static_cast<size_t>(std::floor((last - first) / (kItemHeight + kGap))) + 1 : 1;
    const size_t columns = (items.size() + rows - 1) / rows;
    extra = column_width * static_cast<double>(columns);
  }
  const uint32_t background =
      backdrop.value_or(css_colour(html::page_background_css(page)).value_or(kDefaultPageBackground));
  // An entry name's font and ink, after its y: the dark ink where it reads
  // 3:1 on the page, else the light one.
  const TextPair& ink = kEntryText.ink;
  std::string entry_style;
  push_font(entry_style, kEntryText.font);
  entry_style += " fill=\"";
  push_colour(entry_style, contrast_ratio(ink.dark, background) >= 3.0 ? ink.dark : ink.light);
  entry_style += "\" class=\"zq-leg-tx\">";

  // The picture grows on the legend's side.
  std::string root_tag(svg.substr(root->begin, root->end - root->begin));
  if (across) {
    root_tag = with_attribute(root_tag, "height", script_number_text(h + kBand));
    root_tag = with_attribute(root_tag, "viewBox", "0 0 " + script_number_text(w) + " " + script_number_text(h + kBand));
  } else {
    root_tag = with_attribute(root_tag, "width", script_number_text(w + extra));
    root_tag = with_attribute(root_tag, "viewBox", "0 0 " + script_number_text(w + extra) + " " + script_number_text(h));
  }
  std::string out;
  out.reserve(page.size() + items.size() * 320 + 256);
  out.append(page.substr(0, span.begin));
  out += root_tag;
  // Its drawing moves aside for the legend; the page's own entries hide.
  if (pos == "top") out += "<g transform=\"translate(0," + script_number_text(kBand) + ")\">";
  else if (pos == "left") out += "<g transform=\"translate(" + script_number_text(extra) + ",0)\">";
  else out += "<g>";
  const size_t body_end = svg.size() - 6;  // before "</svg>"
  size_t copied = root->end;
  for (const html::SvgTag& t : entry_tags) {
    out.append(svg.substr(copied, t.begin - copied));
    const std::string style(t.attr("style").value_or(""));
    out += with_attribute(svg.substr(t.begin, t.end - t.begin), "style",
                          style.empty() ? "display: none;" : style + ";display: none;");
    copied = t.end;
  }
  out.append(svg.substr(copied, body_end - copied));
  out += "</g><g class=\"zq-leg-grp\">";
  double x = across ? plot_left : (pos == "left" ? kPad : w + kPad);
  double y = pos == "top" ? kPad + kItemHeight / 2 + 4 : pos == "bottom" ? h + kBand - kPad - kItemHeight / 2
                                                                           : plot_top + kItemHeight;
  const double column_x = x, column_y = y;
  for (size_t k = 0; k < items.size(); ++k) {
    const PictureEntry& it = items[k];
    if (!across) {
      x = column_x + column_width * static_cast<double>(k / rows);
      y = column_y + (kItemHeight + kGap) * static_cast<double>(k % rows);
    }
    out += "<g data-leg-se=\"";
    append_xml_escaped(out, it.key);
    out += it.series ? "\"" : "\" data-leg-by=\"label\"";
    // The style as a browser writes it back after an entry's opacity comes
    // and goes: showing everything again gives the same markup.
    out += " style=\"cursor: pointer;\"><rect x=\"" + script_number_text(x) + "\" y=\"" +
           script_number_text(y - kSwatch / 2) + "\" width=\"10\" height=\"10\" rx=\"2\" fill=\"";
    append_xml_escaped(out, it.colour);
    out += "\" class=\"zq-leg-sw\"/><text x=\"" + script_number_text(x + kSwatch + 4) + "\" y=\"" +
           script_number_text(y + 4) + '"';
    out += entry_style;
    append_xml_escaped(out, it.label);
    out += "</text></g>";
    if (across) x += kSwatch + 4 + static_cast<double>(script_length(it.label)) * 8 + kGap;
  }
  out += "</g></svg>";
  out.append(page.substr(span.end));
  return out;
}

}  // namespace zq::plot
