#include "plot/chart_methods/label_chips.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "html/svg_export.hpp"
#include "html/svg_font.hpp"
#include "html/svg_tags.hpp"
#include "plot/chart_methods/picture_entries.hpp"
#include "plot/chart_methods/script_number_forms.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

// A chip's measures: 20 px high with its text's 11 px, 10 px of room each
// side of its dot and text, 6 px between chips and around the band. The
// "Show all" chip is a 22 px circle.
constexpr double kChipHeight = 20, kChipPad = 10, kDot = 8, kDotGap = 5, kGap = 6, kBandPad = 6, kShowAll = 22;
constexpr html::FontRole kChipFont = {html::kTitleFace, 11, 600};
// The chips' light text on their dark ground reads on any page behind them.
constexpr std::string_view kChipInk = "#f1f5f9";
// The weight's wider letters against the kit's regular measure, enough for
// the widest sans face a browser falls back to.
constexpr double kBoldWidth = 1.22;

struct Chip {
  PictureEntry entry;
  std::string shown;  // the label as drawn (shortened where it is wider than the picture)
  double width = 0;
  double x = 0, y = 0;  // the chip's top left corner
};

double chip_width(const Chip& c) {
  const double text = text_width_estimate(c.shown, kChipFont.size) * kBoldWidth;
  return 2 * kChipPad + (c.entry.colour.empty() ? 0 : kDot + kDotGap) + text;
}

// The distinct fills the picture's shapes are drawn in, for chips of given
// texts without a colour of their own.
std::vector<std::string> drawn_fills(std::string_view svg, size_t from) {
  std::vector<std::string> out;
  std::unordered_set<std::string_view> seen;
  html::SvgTagReader reader(svg, from);
  while (std::optional<html::SvgTag> t = reader.next()) {
    if (t->closing || (t->name != "rect" && t->name != "path" && t->name != "circle")) continue;
    const std::optional<std::string_view> fill = t->attr("fill");
    if (!fill || fill->empty() || *fill == "none" || *fill == "#fff" || *fill == "#ffffff") continue;
    if (seen.insert(*fill).second) out.emplace_back(*fill);
  }
  return out;
}

// The chips a page shows: the texts given, else its legend entries, else
// its categories where there are two at least (as the chips have always
// chosen them).
std::vector<PictureEntry> chip_entries(std::string_view page, std::string_view svg, html::SvgTagReader& reader,
                                       size_t body, const std::vector<std::string>* labels,
                                       const std::vector<std::string>* colors) {
  std::vector<PictureEntry> out;
  if (labels && !labels->empty()) {
    const std::vector<std::string> fills = drawn_fills(svg, body);
    for (size_t i = 0; i < labels->size(); ++i) {
      PictureEntry e;
      e.label = (*labels)[i];
      e.key = std::to_string(i);
      if (colors && i < colors->size() && !(*colors)[i].empty()) e.colour = (*colors)[i];
      else if (!fills.empty()) e.colour = fills[i % fills.size()];
      out.push_back(std::move(e));
    }
    return out;
  }
  PictureEntries read = read_picture_entries(page, svg, reader);
  for (PictureEntry& e : read.legend)
    if (!e.label.empty()) out.push_back(std::move(e));
  if (out.size() < 2 && read.categories.size() >= 2) out = std::move(read.categories);
  return out;
}

double root_size(const html::SvgTag& root, std::string_view key, double fallback) {
  const std::optional<std::string_view> a = root.attr(key);
  const std::optional<double> v = a ? html::parse_float_prefix(*a) : std::nullopt;
  return v && std::isfinite(*v) && *v > 0 ? *v : fallback;
}

// Lays the chips (and "Show all" after them) in centred rows across `width`;
// the band's height.
double lay_rows(std::vector<Chip>& chips, double width, double& all_x, double& all_y) {
  struct Row {
    size_t first = 0, end = 0;
    double used = 0;
  };
  std::vector<Row> rows{{0, 0, 0}};
  const double room = std::max(width - 2 * kBandPad, 1.0);
  auto place = [&](double w) {
    Row& r = rows.back();
    const double need = r.used > 0 ? r.used + kGap + w : w;
    if (r.used > 0 && need > room) rows.push_back({r.end, r.end, w});
    else r.used = need;
    ++rows.back().end;
  };
  for (const Chip& c : chips) place(c.width);
  place(kShowAll);
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    double x = std::round((width - r.used) / 2);
    const double y = kBandPad + static_cast<double>(k) * (kChipHeight + kGap);
    for (size_t i = r.first; i < r.end; ++i) {
      if (i == chips.size()) {
        all_x = x;
        all_y = y;
        break;
      }
      chips[i].x = x;
      chips[i].y = y;
      x += chips[i].width + kGap;
    }
  }
  return 2 * kBandPad + static_cast<double>(rows.size()) * kChipHeight + static_cast<double>(rows.size() - 1) * kGap;
}

// Lays the chips in columns down `height`, each centred in its column and
// the columns' chips centred on the picture's middle; the band's width.
double lay_columns(std::vector<Chip>& chips, double height, double& all_x, double& all_y) {
  const double pitch = kChipHeight + kGap;
  const size_t per_column =
      std::max<size_t>(1, static_cast<size_t>(std::floor((height - 2 * kBandPad + kGap) / pitch)));
  const size_t count = chips.size() + 1;
  double x = kBandPad;
  for (size_t first = 0; first < count; first += per_column) {
    const size_t end = std::min(count, first + per_column);
    double column = 0;
    for (size_t i = first; i < end; ++i) column = std::max(column, i < chips.size() ? chips[i].width : kShowAll);
    double y = std::round((height - static_cast<double>(end - first) * pitch + kGap) / 2);
    for (size_t i = first; i < end; ++i, y += pitch) {
      const double w = i < chips.size() ? chips[i].width : kShowAll;
      const double cx = std::round(x + (column - w) / 2);
      if (i < chips.size()) {
        chips[i].x = cx;
        chips[i].y = y;
      } else {
        all_x = cx;
        all_y = y;
      }
    }
    x += column + kGap;
  }
  return x - kGap + kBandPad;
}

void append_chip(std::string& out, const Chip& c, double dx, double dy, const std::string& font) {
  const double x = c.x + dx, y = c.y + dy;
  out += "<g class=\"zq-chip\" data-chip-se=\"";
  append_xml_escaped(out, c.entry.key);
  out += c.entry.series ? "\"" : "\" data-chip-by=\"label\"";
  out += " style=\"cursor: pointer;\"><rect x=\"" + script_number_text(x) + "\" y=\"" + script_number_text(y) +
         "\" width=\"" + script_number_text(std::round(c.width)) + "\" height=\"20\" rx=\"10\" fill=\"#000\" "
         "fill-opacity=\".55\" stroke=\"#fff\" stroke-opacity=\".15\"/>";
  double text_x = x + kChipPad;
  if (!c.entry.colour.empty()) {
    out += "<circle cx=\"" + script_number_text(text_x + kDot / 2) + "\" cy=\"" +
           script_number_text(y + kChipHeight / 2) + "\" r=\"4\" fill=\"";
    append_xml_escaped(out, c.entry.colour);
    out += "\"/>";
    text_x += kDot + kDotGap;
  }
  out += "<text x=\"" + script_number_text(text_x) + "\" y=\"" + script_number_text(y + 14) + '"';
  out += font;
  append_xml_escaped(out, c.shown);
  if (c.shown != c.entry.label) {
    out += "<title>";
    append_xml_escaped(out, c.entry.label);
    out += "</title>";
  }
  out += "</text></g>";
}

}  // namespace

std::optional<std::string> draw_label_chips(std::string_view page, std::string_view position,
                                            const std::vector<std::string>* labels,
                                            const std::vector<std::string>* colors) {
  // A composed page's pictures lie in its frames' documents: its chips stay
  // the page's own, over the frames.
  if (page.find("<iframe") != std::string_view::npos) return std::nullopt;
  const html::SvgSpan span = html::root_svg_span(page);
  if (!span.found()) return std::nullopt;
  const std::string_view svg = page.substr(span.begin, span.end - span.begin);
  html::SvgTagReader reader(svg);
  const std::optional<html::SvgTag> root = reader.next();
  if (!root || root->name != "svg" || !root->opens() || !svg.ends_with("</svg>")) return std::nullopt;
  std::string_view pos = "bottom";
  for (std::string_view w : {"top", "left", "right"})
    if (position == w) pos = w;
  const double w = root_size(*root, "width", 900), h = root_size(*root, "height", 480);

  std::vector<Chip> chips;
  for (PictureEntry& e : chip_entries(page, svg, reader, root->end, labels, colors)) {
    Chip c;
    // A chip never runs past its picture: a longer name is shortened, whole in its <title>.
    const double room = std::max(w - 2 * kBandPad - 2 * kChipPad - kDot - kDotGap - kShowAll - kGap, 40.0);
    c.shown = shorten_to_width(e.label, room / kBoldWidth, kChipFont.size);
    c.entry = std::move(e);
    c.width = std::round(chip_width(c));
    chips.push_back(std::move(c));
  }
  if (chips.empty()) return std::nullopt;

  const bool across = pos == "top" || pos == "bottom";
  double all_x = 0, all_y = 0;
  const double band = across ? lay_rows(chips, w, all_x, all_y) : lay_columns(chips, h, all_x, all_y);
  // Where the band's own origin lies in the grown picture.
  const double dx = pos == "right" ? w : 0, dy = pos == "bottom" ? h : 0;
  const double new_w = across ? w : w + band, new_h = across ? h + band : h;

  std::string root_tag(svg.substr(root->begin, root->end - root->begin));
  root_tag = with_attribute(root_tag, across ? "height" : "width", script_number_text(across ? new_h : new_w));
  root_tag = with_attribute(root_tag, "viewBox", "0 0 " + script_number_text(new_w) + " " + script_number_text(new_h));
  std::string font;
  {
    char buf[160];
    font.assign(buf, html::put_font(buf, kChipFont));
  }
  font += " fill=\"";
  font += kChipInk;
  font += "\">";

  std::string out;
  out.reserve(page.size() + chips.size() * 400 + 512);
  out.append(page.substr(0, span.begin));
  out += root_tag;
  // The drawing moves aside for a band above it or to its left.
  if (pos == "top") out += "<g transform=\"translate(0," + script_number_text(band) + ")\">";
  else if (pos == "left") out += "<g transform=\"translate(" + script_number_text(band) + ",0)\">";
  else out += "<g>";
  out.append(svg.substr(root->end, svg.size() - 6 - root->end));
  out += "</g><g class=\"zq-chips\">";
  for (const Chip& c : chips) append_chip(out, c, dx, dy, font);
  // "Show all", shown once a chip is hidden.
  const double ax = all_x + dx + kShowAll / 2, ay = all_y + dy + kChipHeight / 2;
  out += "<g class=\"zq-chip-all\" aria-label=\"Show all\" style=\"display: none; cursor: pointer;\"><title>Show all"
         "</title><circle cx=\"" + script_number_text(ax) + "\" cy=\"" + script_number_text(ay) +
         "\" r=\"11\" fill=\"#000\" fill-opacity=\".6\" stroke=\"#fff\" stroke-opacity=\".2\"/><text x=\"" +
         script_number_text(ax) + "\" y=\"" + script_number_text(ay + 4.5) + "\" text-anchor=\"middle\"";
  {
    char buf[160];
    out.append(buf, html::put_font(buf, {html::kTitleFace, 13, 0}));
  }
  out += " fill=\"";
  out += kChipInk;
  out += "\">&#8634;</text></g></g></svg>";
  out.append(page.substr(span.end));
  return out;
}

}  // namespace zq::plot
