/*
 * Recolours and rotates a finished chart page by plain text search, without parsing the HTML. Each
 * edit takes the page by value, swaps exact marker strings through one first-match helper and
 * returns the result; a marker that is absent just skips its step. Rotation first reads the
 * picture's size from the page, because its wrapper needs pixel dimensions. No state is kept
 * between calls.
 */
#include "lib/page_kit_interim.hpp"

namespace zq::lib::interim {

namespace {

bool replace_first(std::string& page, std::string_view from, std::string_view to) {
  size_t at = page.find(from);
  if (at == std::string::npos) return false;
  page.replace(at, from.size(), to);
  return true;
}

// The needle carries the opening quote, so the value runs to the next quote. 0 stands for missing,
// empty, malformed (900px) and out of range alike.
int32_t read_int_attribute(std::string_view tag, std::string_view needle) {
  size_t at = tag.find(needle);
  if (at == std::string_view::npos) return 0;
  size_t begin = at + needle.size();
  size_t close = tag.find('"', begin);
  if (close == std::string_view::npos) return 0;
  std::string_view s = tag.substr(begin, close - begin);
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v cannot overflow. 2147483648 itself passes, because its
    // negative fits int32_t; the check after the sign rejects the positive one.
    if (v > 2147483648LL) return 0;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

std::string page_set_background(std::string page, std::optional<std::string_view> colour) {
  if (!colour || colour->empty()) return page;
  struct Word {
    std::string_view word, css;
  };
  constexpr Word kWords[] = {{"red", "#e63946"},    {"blue", "#1d7ce7"},   {"green", "#2a9d8f"},
                             {"yellow", "#ffd166"}, {"orange", "#f4a261"}, {"purple", "#9d4edd"},
                             {"pink", "#e91e8c"},   {"grey", "#6c757d"},   {"gray", "#6c757d"},
                             {"white", "#ffffff"},  {"black", "#1a1a2e"},  {"none", "transparent"},
                             {"transparent", "transparent"}};
  std::string_view c = *colour;
  // Matching is exact and case-sensitive, and an unknown word is used as it stands. The loop runs
  // on after a hit: none becomes transparent, which the next entry maps to itself.
  for (const Word& w : kWords)
    if (w.word == c) c = w.css;
  std::string col(c);
  replace_first(page, ".zq-bg{fill:transparent}", ".zq-bg{fill:" + col + "}");
  // The closing head tag is put back, so a later edit can still find it.
  replace_first(page, "</head>", "<style>html,body{background:" + col + "!important}</style></head>");
  return page;
}

std::pair<int32_t, int32_t> svg_read_size(std::string_view page) {
  size_t pos = 0;
  while (true) {
    size_t at = page.find("<svg", pos);
    if (at == std::string_view::npos) return {900, 480};
    size_t end = page.find('>', at);
    std::string_view tag = page.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    int32_t w = read_int_attribute(tag, "width=\""), h = read_int_attribute(tag, "height=\"");
    if (w > 0 && h > 0) return {w, h};
    // Steps past this tag's name, so a tag without two positive sizes is skipped and the search
    // moves on.
    pos = at + 4;
  }
}

std::string page_apply_rotation(std::string page, int32_t degrees) {
  if (degrees == 0) return page;
  auto [w, h] = svg_read_size(page);
  int32_t W = w, H = h;
  // A quarter turn swaps the outer box only: an 800x400 picture at 90 gets a 400x800 wrapper
  // around an inner box that stays 800x400.
  if (degrees == 90 || degrees == 270) {
    W = h;
    H = w;
  }
  std::string style = "<style>.zq-rot-wrap{display:inline-block;position:relative;width:" + std::to_string(W) +
                      "px;height:" + std::to_string(H) +
                      "px;overflow:visible}.zq-rot-inner{position:absolute;top:50%;left:50%;width:" +
                      std::to_string(w) + "px;height:" + std::to_string(h) +
                      "px;transform:translate(-50%,-50%) rotate(" + std::to_string(degrees) +
                      "deg);transform-origin:center center}.zq-rot-inner > svg{display:block}.zq-rot-inner svg "
                      "text{transform-box:fill-box;transform-origin:center;transform:rotate(" +
                      std::to_string(-static_cast<int64_t>(degrees)) + "deg)}</style></head>";
  replace_first(page, "</head>", style);
  // Opens the two wrapper divs that the next replacement closes ahead of the overlay, so the page
  // needs both markers.
  replace_first(page,
                "border-radius:12px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px rgba(0,0,0,.04)\">",
                "border-radius:12px;overflow:visible;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px "
                "rgba(0,0,0,.04)\"><div class=\"zq-rot-wrap\"><div class=\"zq-rot-inner\">");
  replace_first(page, "<div class=\"zq-sel-ov\"", "</div></div><div class=\"zq-sel-ov\"");
  return page;
}

}  // namespace zq::lib::interim
