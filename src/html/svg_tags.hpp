// Reading SVG markup tag by tag, as this library's writers write it: one
// element's tag at a time with its name and attributes, comments, CDATA and
// the contents of <style> and <script> passed over whole.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq::html {

struct SvgTag {
  size_t begin = 0, end = 0;  // the tag's text [begin, end), "<" to ">"
  std::string_view name;      // "rect", "g", ...; empty for text between tags
  std::string_view attrs;     // after the name, before ">" or "/>"
  bool closing = false;       // "</g>"
  bool self_closing = false;  // "<rect .../>"

  // The raw value of an attribute (entities left as written), or none.
  std::optional<std::string_view> attr(std::string_view key) const;
  // The value read as a number (0 when missing or unreadable, as a page
  // script's parseFloat with a fallback reads it).
  double number(std::string_view key) const;
  bool opens() const { return !name.empty() && !closing && !self_closing; }
};

// The tags of `svg` from `from` on, in order.
class SvgTagReader {
 public:
  explicit SvgTagReader(std::string_view svg, size_t from = 0) : svg_(svg), at_(from) {}
  // The next tag, or none at the end (or at a tag left open).
  std::optional<SvgTag> next();

 private:
  std::string_view svg_;
  size_t at_;
};

// The attributes' text (an SvgTag's attrs) without those whose name `drop`
// takes, the others as written.
template <class Drop>
void append_attributes_without(std::string& out, std::string_view attrs, Drop drop) {
  size_t i = 0;
  while (i < attrs.size()) {
    const size_t start = i;
    while (i < attrs.size() && (attrs[i] == ' ' || attrs[i] == '\n' || attrs[i] == '\t' || attrs[i] == '\r')) ++i;
    const size_t name_at = i;
    while (i < attrs.size() && attrs[i] != '=' && attrs[i] != ' ') ++i;
    const std::string_view name = attrs.substr(name_at, i - name_at);
    if (i < attrs.size() && attrs[i] == '=') {
      ++i;
      if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
        const size_t close = attrs.find(attrs[i], i + 1);
        i = close == std::string_view::npos ? attrs.size() : close + 1;
      }
    }
    if (!drop(name)) out.append(attrs.substr(start, i - start));
    if (i == start) ++i;
  }
}

// The number at the start of `text` as parseFloat reads it (leading blanks,
// a sign, digits, a fraction, an exponent); none when it starts with none.
std::optional<double> parse_float_prefix(std::string_view text);

}  // namespace zq::html
