/*
 * Reads back from a finished SVG the entries a key can be built from, in one forward pass over its
 * tags. A legend group is looked into with a second reader, so the caller's reader keeps its
 * place, while labelled marks give one category per distinct label. Both lists are filled side by
 * side, and the choice between them is left to the caller. Labels, keys and colours come out
 * unescaped, so a writer has to escape them again.
 */
#include "plot/chart_methods/picture_entries.hpp"

#include <optional>
#include <unordered_set>

#include "html/escape.hpp"
#include "html/mark_facts.hpp"

namespace zq::plot {

namespace {

std::string unescaped(std::string_view xml) {
  std::string out;
  html::append_xml_unescaped(out, xml);
  return out;
}

// The text of an element from the tag after its opening on: every text
// between its tags, through its closing tag.
std::string element_text(std::string_view svg, size_t from) {
  std::string text;
  // Depth starts at 1 for the element already open. Nested tags only split the text, so a label
  // broken over two inner elements comes back joined with nothing between.
  int depth = 1;
  size_t at = from;
  html::SvgTagReader reader(svg, from);
  while (std::optional<html::SvgTag> tag = reader.next()) {
    text += unescaped(svg.substr(at, tag->begin - at));
    at = tag->end;
    if (tag->closing && --depth == 0) break;
    if (tag->opens()) ++depth;
  }
  return text;
}

}  // namespace

size_t script_length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // UTF-8 continuation bytes add nothing and a four-byte character counts as two: one ASCII
    // letter followed by such a character is five bytes but has length 3.
    if ((b & 0xC0) == 0x80) continue;
    n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

PictureEntries read_picture_entries(std::string_view page, std::string_view svg, html::SvgTagReader& reader) {
  const html::MarkFacts facts(page);
  PictureEntries out;
  std::unordered_set<std::string> seen;
  bool backdrop_seen = false;
  while (std::optional<html::SvgTag> tag = reader.next()) {
    if (!tag->opens() && !tag->self_closing) continue;
    if (!backdrop_seen && tag->name == "rect" && tag->attr("width") == "100%" && tag->attr("height") == "100%") {
      // Only the first full-size rect counts, even when it has no fill.
      backdrop_seen = true;
      if (const auto fill = tag->attr("fill")) out.backdrop_fill = unescaped(*fill);
    }
    if (tag->name == "g" && tag->attr("data-legend") && tag->opens()) {
      out.legend_tags.push_back(*tag);
      PictureEntry it;
      it.colour = "#888";
      bool swatch = false, named = false;
      html::SvgTagReader inside(svg, tag->end);
      int depth = 1;
      while (std::optional<html::SvgTag> t = inside.next()) {
        if (t->closing && --depth == 0) break;
        if (t->opens()) ++depth;
        if (t->closing) continue;
        // The first rect alone is the swatch; if its fill is absent or empty, the grey set above
        // stays.
        if (!swatch && t->name == "rect") {
          swatch = true;
          if (const auto fill = t->attr("fill"); fill && !fill->empty()) it.colour = unescaped(*fill);
        }
        if (!named && t->name == "text" && t->opens()) {
          named = true;
          it.label = element_text(svg, t->end);
        }
      }
      if (const auto series = tag->attr("data-series")) it.key = unescaped(*series);
      else it.key = it.label;
      out.legend.push_back(std::move(it));
      continue;
    }
    if (!tag->attr("data-idx")) continue;
    std::string text;
    // An empty label on the mark itself still wins over the page's facts, and leaves the mark out.
    if (const auto label = tag->attr("data-lbl")) text = unescaped(*label);
    else if (std::optional<std::string> stated = facts.of("data-lbl", tag->attr("data-idx"))) text = std::move(*stated);
    if (text.empty()) continue;
    // The first mark with a label settles its colour and its place in the order.
    if (!seen.insert(text).second) continue;
    PictureEntry it;
    it.label = text;
    it.key = text;
    it.series = false;
    if (const auto fill = tag->attr("fill"); fill && !fill->empty()) it.colour = unescaped(*fill);
    else if (const auto stroke = tag->attr("stroke"); stroke && !stroke->empty()) it.colour = unescaped(*stroke);
    else it.colour = "#888";
    out.categories.push_back(std::move(it));
  }
  return out;
}

std::string with_attribute(std::string_view tag, std::string_view key, std::string_view value) {
  std::string needle = " ";
  needle.append(key).append("=\"");
  std::string out(tag);
  // The leading space keeps "width" from matching inside "stroke-width". The value goes in as
  // given, so it must already be fit for a quoted attribute.
  if (const size_t at = out.find(needle); at != std::string::npos) {
    const size_t begin = at + needle.size(), end = out.find('"', begin);
    if (end != std::string::npos) {
      out.replace(begin, end - begin, value);
      return out;
    }
  }
  const size_t close = out.size() - (out.ends_with("/>") ? 2 : 1);
  needle.append(value).append("\"");
  out.insert(close, needle);
  return out;
}

}  // namespace zq::plot
