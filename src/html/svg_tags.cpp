/*
 * Walks SVG markup forward without building a tree: next() finds a tag, cuts its name and
 * attribute text out as views and moves its position past it, and each attribute lookup scans that
 * text anew. The views point into the caller's markup, which must outlive the tags. Numbers are
 * read from the front of a value, so a unit behind them is ignored. A tag that is cut off ends the
 * walk instead of coming out half read.
 */
#include "html/svg_tags.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace zq::html {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

std::optional<double> parse_float_prefix(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && is_space(t[i])) ++i;
  const size_t start = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (t.substr(i).starts_with("Infinity")) return t[start] == '-' ? -INFINITY : INFINITY;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point count together, so ".5" and "5." are numbers while a lone
  // "-" or "." is none.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    // The exponent is taken only when a digit follows: "2e3" reads as 2000, "2em" as 2.
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t exp = 0;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j, ++exp;
    if (exp > 0) i = j;
  }
  std::string_view body = t.substr(start, i - start);
  // from_chars accepts a minus sign but no plus.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  double v = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  // from_chars leaves v untouched when the value is out of range; strtod gives infinity for
  // "1e999" and 0 for "1e-999". The copy supplies the terminating zero it needs.
  if (res.ec == std::errc::result_out_of_range) return std::strtod(std::string(body).c_str(), nullptr);
  if (res.ec != std::errc()) return std::nullopt;
  return v;
}

// Steps over each attribute whole, so a key matches complete names and is not found inside a
// value: in data-x="5" x="7" the key x gives 7. The first of several equal names wins.
std::optional<std::string_view> SvgTag::attr(std::string_view key) const {
  size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && is_space(attrs[i])) ++i;
    const size_t name_begin = i;
    while (i < attrs.size() && !is_space(attrs[i]) && attrs[i] != '=' && attrs[i] != '/') ++i;
    const std::string_view name = attrs.substr(name_begin, i - name_begin);
    while (i < attrs.size() && is_space(attrs[i])) ++i;
    if (i >= attrs.size() || attrs[i] != '=') {
      // A stray slash leaves the name empty and the position unmoved; without this step the loop
      // would not end.
      if (name.empty()) ++i;
      continue;  // an attribute without a value
    }
    ++i;
    while (i < attrs.size() && is_space(attrs[i])) ++i;
    if (i >= attrs.size()) return std::nullopt;
    std::string_view value;
    if (attrs[i] == '"' || attrs[i] == '\'') {
      const size_t close = attrs.find(attrs[i], i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = attrs.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const size_t begin = i;
      while (i < attrs.size() && !is_space(attrs[i])) ++i;
      value = attrs.substr(begin, i - begin);
    }
    if (name == key) return value;
  }
  return std::nullopt;
}

double SvgTag::number(std::string_view key) const {
  const std::optional<std::string_view> v = attr(key);
  if (!v) return 0;
  const std::optional<double> d = parse_float_prefix(*v);
  // An infinite value becomes 0 as well, so callers get only finite coordinates.
  return d && std::isfinite(*d) ? *d : 0;
}

std::optional<SvgTag> SvgTagReader::next() {
  while (at_ < svg_.size()) {
    const size_t open = svg_.find('<', at_);
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view rest = svg_.substr(open);
    // What no element's tag is: passed over whole.
    for (auto [start, stop] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                               {"<![CDATA[", "]]>"},
                               {"<?", "?>"}}) {
      if (!rest.starts_with(start)) continue;
      const size_t end = svg_.find(stop, open + start.size());
      // Without its end mark the passage swallows the rest of the markup, and the walk is over.
      at_ = end == std::string_view::npos ? svg_.size() : end + stop.size();
      // A continue would only go on with the inner loop over the marks.
      goto next_tag;
    }
    {
      // The enclosing block ends this variable's scope before the label, since a goto may not jump
      // into a scope past an initialisation.
      SvgTag tag;
      tag.begin = open;
      size_t i = open + 1;
      if (i < svg_.size() && svg_[i] == '/') {
        tag.closing = true;
        ++i;
      }
      const size_t name_begin = i;
      while (i < svg_.size() && !is_space(svg_[i]) && svg_[i] != '>' && svg_[i] != '/') ++i;
      tag.name = svg_.substr(name_begin, i - name_begin);
      // The tag ends at the first ">" outside a quoted value.
      char quote = 0;
      size_t j = i;
      for (; j < svg_.size(); ++j) {
        const char c = svg_[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      // The position stays where it was, so further calls return none again.
      if (j >= svg_.size()) return std::nullopt;
      tag.end = j + 1;
      size_t attrs_end = j;
      if (!tag.closing && attrs_end > i && svg_[attrs_end - 1] == '/') {
        tag.self_closing = true;
        --attrs_end;
      }
      tag.attrs = svg_.substr(i, attrs_end - i);
      at_ = tag.end;
      // A style's or a script's text is no markup.
      if (tag.opens() && (tag.name == "style" || tag.name == "script")) {
        // The position is left on the end tag itself, so the next call returns it as a closing
        // tag. A "<" in a script's text would otherwise be read as a tag.
        const std::string close = "</" + std::string(tag.name);
        const size_t end = svg_.find(close, at_);
        at_ = end == std::string_view::npos ? svg_.size() : end;
      }
      return tag;
    }
  next_tag:;
  }
  return std::nullopt;
}

}  // namespace zq::html
