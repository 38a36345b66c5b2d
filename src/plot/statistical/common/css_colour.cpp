/*
 * Turns a CSS colour text into an opaque 0xRRGGBB value, or nothing when the text cannot be read.
 * The entry point at the end trims the text and picks one of three readers by its shape: hex
 * digits, a colour function or a name. Hex and function colours finish in one blend over white,
 * which is where alpha disappears from the result. The readers expect the trimmed, non-empty text
 * that the entry point passes them.
 */
#include "plot/statistical/common/css_colour.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zq::plot {

namespace {

struct Named {
  std::string_view name;
  uint32_t rgb;
};

// The CSS named colours, sorted by name for a binary search.
constexpr Named kNamed[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1}, {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff}, {"gold", 0xffd700},
    {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000}, {"greenyellow", 0xadff2f},
    {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c}, {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff}, {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90}, {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa}, {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db}, {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a}, {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970}, {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead}, {"navy", 0x000080}, {"oldlace", 0xfdf5e6},
    {"olive", 0x808000}, {"olivedrab", 0x6b8e23}, {"orange", 0xffa500}, {"orangered", 0xff4500},
    {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa}, {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f},
    {"pink", 0xffc0cb}, {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080},
    {"rebeccapurple", 0x663399}, {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee}, {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd}, {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080},
    {"thistle", 0xd8bfd8}, {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee},
    {"wheat", 0xf5deb3}, {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// Runs at compile time. The strict comparison rejects duplicates as well as names out of order.
constexpr bool names_sorted() {
  for (size_t i = 1; i < std::size(kNamed); ++i)
    if (!(kNamed[i - 1].name < kNamed[i].name)) return false;
  return true;
}
static_assert(names_sorted(), "the colour names must stay sorted for the binary search");

// ASCII only and independent of the locale; other bytes pass through unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns a view into the caller's characters, so it lives no longer than they do.
std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Gives -1 for a character that is no hex digit, which the caller tests as a negative value.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Rounds half away from zero before clamping, so 127.5 becomes 128. The input must be finite,
// because lround has no defined result for NaN.
uint32_t channel8(double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

// A colour of alpha `a` (0-1) over white.
uint32_t over_white(double r, double g, double b, double a) {
  // Alpha may come in outside the range, as 150% reads as 1.5, so it is clamped here for every
  // caller.
  a = std::clamp(a, 0.0, 1.0);
  // Pure red at alpha 0.5 keeps red at 255 while green and blue become 255 * 0.5 = 127.5, rounded
  // to 128: 0xff8080.
  auto mix = [a](double c) { return channel8(c * a + 255.0 * (1.0 - a)); };
  return mix(r) << 16 | mix(g) << 8 | mix(b);
}

std::optional<uint32_t> hex_colour(std::string_view s) {
  // The text must start with '#', or the subtraction would wrap on an empty view. A lone '#' gives
  // 0 digits and is refused by the next test.
  const size_t n = s.size() - 1;  // digits after '#'
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  std::array<int, 8> d{};
  for (size_t i = 0; i < n; ++i)
    if ((d[i] = hex_digit(s[i + 1])) < 0) return std::nullopt;
  const bool short_form = n <= 4;
  // Multiplying by 17 doubles a digit: 8 becomes 136, the same as 88 in hex. Long forms take two
  // digits per channel.
  auto channel = [&](size_t k) { return short_form ? d[k] * 17 : d[2 * k] * 16 + d[2 * k + 1]; };
  // With 4 or 8 digits the fourth channel is alpha. For #f008 it is 136 / 255, so green and blue
  // blend to 119 and the result is 0xff7777.
  const double alpha = (n == 4 || n == 8) ? channel(3) / 255.0 : 1.0;
  return over_white(channel(0), channel(1), channel(2), alpha);
}

// One number of a colour function, with an optional unit: "%" (of `full`),
// or for a hue "deg", "rad", "grad", "turn".
std::optional<double> read_number(std::string_view t, double full, bool hue) {
  // The length limit bounds the string copy that std::stod needs.
  if (t.empty() || t.size() > 40) return std::nullopt;
  std::string text(t);
  size_t used = 0;
  double v = 0;
  try {
    // stod stops at the first character that is not part of the number and reports the count in
    // used, so "120deg" gives 120 and leaves "deg". It throws when there is no number or when the
    // value is out of range; both count as unreadable.
    v = std::stod(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  // stod also accepts "inf" and "nan", which the later clamping and rounding could not handle.
  if (!std::isfinite(v)) return std::nullopt;
  std::string unit;
  for (char c : text.substr(used)) unit += lower(c);
  if (unit.empty()) return v;
  // The caller sets what 100% means: 50% is 127.5 for an rgb channel, 0.5 for alpha and 180 for a
  // hue.
  if (unit == "%") return v / 100.0 * full;
  if (hue) {
    if (unit == "deg") return v;
    if (unit == "rad") return v * 180.0 / 3.14159265358979323846;
    // A full circle is 400 grad, so one grad is 0.9 degrees.
    if (unit == "grad") return v * 0.9;
    if (unit == "turn") return v * 360.0;
  }
  // An unknown unit, or an angle unit on something other than a hue, makes the whole colour
  // unreadable.
  return std::nullopt;
}

// The arguments of "name(a, b, c[, d])" or "name(a b c[ / d])".
bool split_arguments(std::string_view args, std::array<std::string_view, 4>& parts, size_t& count) {
  count = 0;
  const bool commas = args.find(',') != std::string_view::npos;
  size_t i = 0;
  while (i < args.size()) {
    const char c = args[i];
    // Runs of separators are skipped as one, so empty arguments leave no part behind; the comma
    // count below catches them.
    if (c == ' ' || c == '\t' || c == ',' || c == '/') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < args.size() && args[end] != ',' && args[end] != '/' && args[end] != ' ' && args[end] != '\t') ++end;
    // Checked before storing, so a fifth argument cannot write past the array.
    if (count == 4) return false;
    parts[count++] = args.substr(i, end - i);
    i = end;
  }
  if (commas) {
    // In the comma form, commas must number one less than the parts. "1,,2,3" has three commas but
    // only three parts and is refused, as is a mix such as "1, 2 3".
    const size_t separators = static_cast<size_t>(std::count(args.begin(), args.end(), ','));
    if (separators + 1 != count) return false;
  }
  return count == 3 || count == 4;
}

// One RGB channel of an HSL colour: over one turn of t it climbs from p to q, holds q, falls back
// to p and stays there.
double hue_channel(double p, double q, double t) {
  // Wraps any turn into [0, 1), so the callers can shift the hue by a third either way and angles
  // may be negative or above 360 degrees.
  t -= std::floor(t);
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::optional<uint32_t> function_colour(std::string_view s) {
  const size_t open = s.find('(');
  // A text that has '(' and ends in ')' makes the argument length below either zero, when the
  // brackets are empty, or positive, unless the ')' comes first and last alone, which cannot hold
  // both.
  if (open == std::string_view::npos || s.back() != ')') return std::nullopt;
  std::string name;
  for (char c : trimmed(s.substr(0, open))) name += lower(c);
  const bool rgb = name == "rgb" || name == "rgba";
  const bool hsl = name == "hsl" || name == "hsla";
  if (!rgb && !hsl) return std::nullopt;
  std::array<std::string_view, 4> parts;
  size_t count = 0;
  if (!split_arguments(s.substr(open + 1, s.size() - open - 2), parts, count)) return std::nullopt;
  double alpha = 1.0;
  if (count == 4) {
    const auto a = read_number(parts[3], 1.0, false);
    if (!a) return std::nullopt;
    alpha = *a;
  }
  if (rgb) {
    std::array<double, 3> c{};
    for (size_t k = 0; k < 3; ++k) {
      const auto v = read_number(parts[k], 255.0, false);
      if (!v) return std::nullopt;
      // Clamped before blending, so 300 counts as 255 and does not shine through a low alpha.
      c[k] = std::clamp(*v, 0.0, 255.0);
    }
    return over_white(c[0], c[1], c[2], alpha);
  }
  const auto h = read_number(parts[0], 360.0, true);
  const auto sat = read_number(parts[1], 1.0, false);
  const auto light = read_number(parts[2], 1.0, false);
  if (!h || !sat || !light) return std::nullopt;
  // The hue becomes a fraction of a turn and needs no clamp, since hue_channel wraps it.
  const double hh = *h / 360.0, ss = std::clamp(*sat, 0.0, 1.0), ll = std::clamp(*light, 0.0, 1.0);
  // For hsl(120, 100%, 25%) q is 0.25 * 2 = 0.5 and p is 0. Green takes q, 127.5 rounded to 128,
  // red and blue take p, and the result is 0x008000.
  const double q = ll < 0.5 ? ll * (1 + ss) : ll + ss - ll * ss;
  const double p = 2 * ll - q;
  return over_white(255.0 * hue_channel(p, q, hh + 1.0 / 3), 255.0 * hue_channel(p, q, hh),
                    255.0 * hue_channel(p, q, hh - 1.0 / 3), alpha);
}

std::optional<uint32_t> named_colour(std::string_view s) {
  // The longest name in the table, lightgoldenrodyellow, has 20 letters, so longer texts are
  // refused before a key is built.
  if (s.size() > 20) return std::nullopt;
  std::string key;
  for (char c : s) key += lower(c);
  const auto* end = std::end(kNamed);
  const auto* at = std::lower_bound(std::begin(kNamed), end, key,
                                    [](const Named& n, const std::string& k) { return n.name < k; });
  // lower_bound gives the first name not below the key, which may be a different name or the end,
  // so both are tested, the end first.
  if (at == end || at->name != key) return std::nullopt;
  return at->rgb;
}

}  // namespace

std::optional<uint32_t> css_colour(std::string_view css) {
  const std::string_view s = trimmed(css);
  if (s.empty()) return std::nullopt;
  // The shape alone decides the reader: a text that fails in one is not tried in another.
  if (s.front() == '#') return hex_colour(s);
  if (s.find('(') != std::string_view::npos) return function_colour(s);
  return named_colour(s);
}

}  // namespace zq::plot
