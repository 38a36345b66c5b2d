#include "html/css_scope.hpp"

#include <cctype>

namespace zq::html {

namespace {

// The first place from `at`, outside quoted strings, where `stop(c)` holds,
// or the text's size. Quotes may hold brackets and braces of their own, so
// every scan of the rules steps over them the same way.
template <class Stop>
size_t find_outside_strings(std::string_view s, size_t at, Stop&& stop) {
  char quote = 0;
  for (size_t i = at; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (stop(c)) return i;
  }
  return s.size();
}

// The end of the text from `at` that stops at one of `stops` outside strings,
// brackets and parentheses (comments already gone), or its size.
size_t top_level_find(std::string_view s, size_t at, std::string_view stops) {
  int depth = 0;
  return find_outside_strings(s, at, [&](char c) {
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && depth > 0) --depth;
    else if (depth == 0 && stops.find(c) != std::string_view::npos) return true;
    return false;
  });
}

// The end of the block whose "{" stands at `open`: just past its "}".
size_t block_end(std::string_view s, size_t open) {
  int depth = 0;
  const size_t close = find_outside_strings(s, open, [&](char c) {
    if (c == '{') ++depth;
    else if (c == '}' && --depth == 0) return true;
    return false;
  });
  return close < s.size() ? close + 1 : s.size();
}

std::string without_comments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  char quote = 0;
  for (size_t i = 0; i < css.size(); ++i) {
    const char c = css[i];
    if (quote) {
      out += c;
      if (c == '\\' && i + 1 < css.size()) out += css[++i];
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    out += c;
  }
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool is_combinator(char c) { return c == '>' || c == '+' || c == '~' || std::isspace(static_cast<unsigned char>(c)); }

// Whether the compound selector is `name` (any letter case), alone or with
// classes, ids, attributes or pseudo-classes after it.
bool led_by(std::string_view compound, std::string_view name) {
  if (compound.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(compound[i])) != name[i]) return false;
  if (compound.size() == name.size()) return true;
  const char next = compound[name.size()];
  return next == '.' || next == '#' || next == '[' || next == ':';
}

// One selector under the scope; empty where it selects only the page's box.
std::string scoped_selector(std::string_view selector, std::string_view scope) {
  selector = trimmed(selector);
  if (selector.empty()) return {};
  const size_t head_end = top_level_find(selector, 0, " \t\n\r\f>+~");
  const std::string_view head = selector.substr(0, head_end);
  std::string_view rest = selector.substr(head_end);
  while (!rest.empty() && is_combinator(rest.front())) rest.remove_prefix(1);
  const bool page_box = led_by(head, "html") || led_by(head, "body");
  if (page_box || led_by(head, ":root")) {
    if (!rest.empty()) return scoped_selector(rest, scope);
    return page_box ? std::string() : std::string(scope);
  }
  if (led_by(head, "svg")) return std::string(scope) + std::string(selector.substr(3));
  return std::string(scope) + " " + std::string(selector);
}

void append_scoped(std::string& out, std::string_view css, std::string_view scope) {
  size_t at = 0;
  while (at < css.size()) {
    while (at < css.size() && (std::isspace(static_cast<unsigned char>(css[at])) || css[at] == ';' || css[at] == '}'))
      ++at;
    if (at >= css.size()) break;
    const size_t brace = top_level_find(css, at, css[at] == '@' ? "{;" : "{");
    if (brace >= css.size()) break;  // a prelude without a block: nothing to keep
    if (css[brace] == ';') {  // a statement (@import, @charset): the scope cannot hold it
      at = brace + 1;
      continue;
    }
    const std::string_view prelude = trimmed(css.substr(at, brace - at));
    const size_t end = block_end(css, brace);
    const std::string_view block = css.substr(brace, end - brace);
    at = end;
    if (prelude.starts_with('@')) {
      size_t name_end = 1;
      while (name_end < prelude.size() && (std::isalpha(static_cast<unsigned char>(prelude[name_end])) || prelude[name_end] == '-'))
        ++name_end;
      const std::string_view name = prelude.substr(1, name_end - 1);
      const bool holds_rules = name == "media" || name == "supports" || name == "container" || name == "layer";
      if (!holds_rules) {
        out.append(prelude).append(block);
        continue;
      }
      const std::string_view inner = block.size() >= 2 && block.back() == '}' ? block.substr(1, block.size() - 2)
                                                                               : block.substr(1);
      out.append(prelude).append("{");
      append_scoped(out, inner, scope);
      out.append("}");
      continue;
    }
    std::string selectors;
    for (size_t from = 0; from <= prelude.size();) {
      const size_t comma = top_level_find(prelude, from, ",");
      std::string one = scoped_selector(prelude.substr(from, comma - from), scope);
      if (!one.empty()) {
        if (!selectors.empty()) selectors += ',';
        selectors += one;
      }
      from = comma + 1;
    }
    if (!selectors.empty()) out.append(selectors).append(block);
  }
}

}  // namespace

std::string scoped_css(std::string_view css, std::string_view scope) {
  const std::string plain = without_comments(css);
  std::string out;
  out.reserve(plain.size() + plain.size() / 4);
  append_scoped(out, plain, scope);
  return out;
}

}  // namespace zq::html
