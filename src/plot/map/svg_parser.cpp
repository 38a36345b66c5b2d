// The world-map reader: self-closing <path> elements with a two-letter id and
// relative path data.
#include <charconv>
#include <cstdlib>
#include <string>

#include "plot/map/world_map.hpp"

namespace zq::plot::map {

namespace {

// Only moves keep the absolute and relative forms apart; both cases of L and of Z collapse into
// one kind each.
enum class TokenKind : unsigned char { Number, MoveAbs, MoveRel, Line, Close };

struct Token {
  TokenKind kind;
  // Meaningful for Number only; the command tokens leave it at 0.
  double value = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the number text starting at `pos`: a leading '-', digits, one
// '.' before any exponent, one 'e'/'E' directly followed by an optional sign.
size_t number_end(std::string_view d, size_t pos) {
  size_t i = pos;
  if (i < d.size() && d[i] == '-') ++i;
  bool dot = false, exponent = false;
  // Stopping at a second dot or an inner minus splits numbers written without separators: "10-5"
  // reads as 10 and -5, and "1.5.5" as 1.5 and .5.
  while (i < d.size()) {
    char c = d[i];
    if (is_digit(c)) {
      ++i;
    } else if (c == '.' && !dot && !exponent) {
      dot = true;
      ++i;
    } else if ((c == 'e' || c == 'E') && !exponent) {
      exponent = true;
      ++i;
      if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
    } else {
      break;
    }
  }
  return i;
}

std::vector<Token> tokenize(std::string_view d) {
  std::vector<Token> tokens;
  tokens.reserve(d.size() / 4);
  size_t i = 0;
  while (i < d.size()) {
    char c = d[i];
    switch (c) {
      case 'M': tokens.push_back({TokenKind::MoveAbs}); ++i; continue;
      case 'm': tokens.push_back({TokenKind::MoveRel}); ++i; continue;
      case 'L':
      case 'l': tokens.push_back({TokenKind::Line}); ++i; continue;
      case 'Z':
      case 'z': tokens.push_back({TokenKind::Close}); ++i; continue;
      default: break;
    }
    if (is_digit(c) || c == '.' || c == '-') {
      // The character just tested is a digit, a dot or a minus, and number_end accepts each of
      // these first, so the end lies past i and the loop advances.
      size_t end = number_end(d, i);
      double v = 0;
      auto [ptr, ec] = std::from_chars(d.data() + i, d.data() + end, v);
      // The number must parse to its very end. A lone "-", an unfinished "1e" or an overflowing
      // "1e999" therefore yields no token.
      if (ec == std::errc() && ptr == d.data() + end) tokens.push_back({TokenKind::Number, v});
      i = end;
      continue;
    }
    ++i;  // separators and anything else
  }
  return tokens;
}

std::vector<MapRing> interpret(const std::vector<Token>& tokens) {
  std::vector<MapRing> rings;
  MapRing ring;
  // cx and cy are the pen, sx and sy the start of the current subpath. Relative steps add up in
  // doubles and are narrowed to float only when a point is stored, so float rounding does not
  // build up along a ring.
  double cx = 0, cy = 0, sx = 0, sy = 0;
  auto finish = [&] {
    // Fewer than three points enclose no area, so such a ring is dropped. The reset afterwards
    // clears a dropped ring and gives a moved-from one a known state.
    if (ring.size() >= 3) rings.push_back(std::move(ring));
    ring = MapRing{};
  };
  auto number_at = [&](size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
  size_t k = 0;
  while (k < tokens.size()) {
    const Token& t = tokens[k];
    switch (t.kind) {
      case TokenKind::Number:
        // A pair is one relative step from the pen; a number without a partner is skipped alone,
        // so the command after it is still read.
        if (number_at(k + 1)) {
          cx += t.value;
          cy += tokens[k + 1].value;
          ring.push_back({static_cast<float>(cx), static_cast<float>(cy)});
          k += 2;
        } else {
          ++k;
        }
        break;
      case TokenKind::Line: ++k; break;
      case TokenKind::MoveAbs:
      case TokenKind::MoveRel:
        finish();
        if (number_at(k + 1) && number_at(k + 2)) {
          if (t.kind == TokenKind::MoveAbs) {
            cx = tokens[k + 1].value;
            cy = tokens[k + 2].value;
          } else {
            cx += tokens[k + 1].value;
            cy += tokens[k + 2].value;
          }
          ring.push_back({static_cast<float>(cx), static_cast<float>(cy)});
          sx = cx;
          sy = cy;
          k += 3;
        } else {
          ++k;
        }
        break;
      case TokenKind::Close:
        finish();
        // Closing puts the pen back at the subpath's start, from which a following "m" is
        // measured. In "m10,10 5,0 0,5z m1,1" the ring is (10,10), (15,10), (15,15), and the next
        // one starts at (11,11).
        cx = sx;
        cy = sy;
        ++k;
        break;
    }
  }
  // Keeps a last ring that has no closing "z".
  finish();
  return rings;
}

bool is_country_code(std::string_view id) {
  return id.size() == 2 && id[0] >= 'A' && id[0] <= 'Z' && id[1] >= 'A' && id[1] <= 'Z';
}

}  // namespace

std::optional<std::string> svg_find_attribute(std::string_view element, std::string_view name) {
  std::string pattern(name);
  pattern += "=\"";
  size_t at = element.find(pattern);
  if (at == std::string_view::npos) return std::nullopt;
  size_t begin = at + pattern.size();
  size_t end = element.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(element.substr(begin, end - begin));
}

std::vector<WorldCountry> map_parse_world_svg(std::string_view svg) {
  std::vector<WorldCountry> countries;
  countries.reserve(260);
  size_t pos = 0;
  while (true) {
    size_t open = svg.find("<path", pos);
    if (open == std::string_view::npos) break;
    size_t close = svg.find("/>", open + 5);
    if (close == std::string_view::npos) break;
    std::string_view element = svg.substr(open + 5, close - (open + 5));
    // Moves on before the checks below, so every element they skip is still passed and the loop
    // ends.
    pos = close + 2;
    auto id = svg_find_attribute(element, "id");
    if (!id || !is_country_code(*id)) continue;
    auto d = svg_find_attribute(element, "d");
    if (!d) continue;
    std::vector<MapRing> rings = interpret(tokenize(*d));
    // Upholds the promise that each country has at least one ring, on which users of the parsed
    // list may rely.
    if (rings.empty()) continue;
    countries.push_back({std::move(*id), svg_find_attribute(element, "title").value_or(std::string{}), std::move(rings)});
  }
  return countries;
}

}  // namespace zq::plot::map
