// Reading SVG markup tag by tag, as this library's writers write it: one
// element's tag at a time with its name and attributes, comments, CDATA and
// the contents of <style> and <script> passed over whole.
#pragma once
#include <cstddef>
#include <optional>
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

// The number at the start of `text` as parseFloat reads it (leading blanks,
// a sign, digits, a fraction, an exponent); none when it starts with none.
std::optional<double> parse_float_prefix(std::string_view text);

}  // namespace zq::html
