// What a drawn picture names, read back from its SVG for the writers that
// draw keys into a finished picture (the in-picture legend, the label
// chips): the page's own legend entries, else its distinct labelled marks,
// each with the colour it is drawn in and the key the page state hides and
// shows it by. Also the small tag edits those writers share.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html/svg_tags.hpp"

namespace zq::plot {

struct PictureEntry {
  std::string label;  // as text
  std::string colour;
  std::string key;
  bool series = true;  // keyed by series, else by category label
};

struct PictureEntries {
  std::vector<PictureEntry> legend;        // the page's own legend entries
  std::vector<html::SvgTag> legend_tags;   // their opening tags, in `svg`
  std::vector<PictureEntry> categories;    // one per distinct mark label
  // The fill of a backdrop the drawing paints itself (a full-size rect), as
  // written: what shows behind anything drawn where the picture grows.
  std::optional<std::string> backdrop_fill;
};

// The entries of the picture `svg` (the page's root SVG, its root tag read
// by `reader` already); `page` states the marks' facts.
PictureEntries read_picture_entries(std::string_view page, std::string_view svg, html::SvgTagReader& reader);

// The tag's text with `key` set to `value` (added when it has none).
std::string with_attribute(std::string_view tag, std::string_view key, std::string_view value);

// A label's length as a page script counts it (UTF-16 code units).
size_t script_length(std::string_view text);

}  // namespace zq::plot
