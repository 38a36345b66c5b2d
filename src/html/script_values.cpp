/*
 * Reads plain data back out of JavaScript source text without running it. A ScriptValues getter
 * first calls after() to find the text behind "name=", then passes it to small readers that share
 * one convention: a cursor index into that text, moved past whatever was read. Lists go through
 * for_each_item, which handles brackets and commas and leaves each item to a callback. Failure is
 * an empty optional throughout, so a getter's caller cannot tell a missing name from a malformed
 * value. The script is held as a view, so the page text must outlive the ScriptValues and the
 * views that after() and script_after() return.
 */
#include "html/script_values.hpp"

#include "core/text/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zq::html {

namespace {

// Serves read_number too: because letters belong to a token, "12px" is taken whole and refused
// instead of being read as 12.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

void skip_blanks(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs exactly `digits` hex digits at `at`, and gives none when the text ends sooner. Callers ask
// for 2 or 4 digits, which fit easily in 32 bits.
std::optional<uint32_t> read_hex(std::string_view s, size_t at, size_t digits) {
  if (at + digits > s.size()) return std::nullopt;
  uint32_t v = 0;
  for (size_t k = 0; k < digits; ++k) {
    const int h = hex_value(s[at + k]);
    if (h < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(h);
  }
  return v;
}

// A code point as UTF-8; a lone surrogate as U+FFFD.
void append_code_point(std::string& out, uint32_t cp) {
  text::append_utf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
}

// A number token as the writers write it (digits, sign, point, exponent,
// NaN, Infinity); none when there is none at i.
std::optional<double> read_number(std::string_view s, size_t& i) {
  skip_blanks(s, i);
  size_t end = i;
  while (end < s.size() && (is_name_char(s[end]) || s[end] == '.' || s[end] == '-' || s[end] == '+')) ++end;
  if (end == i) return std::nullopt;
  std::string_view token = s.substr(i, end - i);
  // The sign is taken off here because from_chars accepts no leading plus, and because the NaN and
  // Infinity comparisons expect a bare word.
  const bool negative = token.front() == '-';
  if (token.front() == '+' || negative) token.remove_prefix(1);
  double v = 0.0;
  if (token == "NaN") {
    v = std::numeric_limits<double>::quiet_NaN();
  } else if (token == "Infinity") {
    v = std::numeric_limits<double>::infinity();
  } else {
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
      // Past the doubles: what JavaScript reads (an infinity, or 0).
      const bool tiny = token.find("e-") != std::string_view::npos || token.find("E-") != std::string_view::npos;
      // from_chars leaves v unchanged when out of range, so the exponent's sign decides: "1e-999"
      // gives 0 and "1e999" gives infinity.
      v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc() || r.ptr != token.data() + token.size()) {
      return std::nullopt;
    }
  }
  // Moved only on success. After a failure i stands at the start of the token, past any blanks,
  // and numbers() relies on this to step over the item.
  i = end;
  // Negating last gives "-Infinity" and "-0" their sign as well.
  return negative ? -v : v;
}

// Calls `item(text, i)` for each item of the list at i ("[" ... "]"): the
// callback reads one item from i and moves i past it, false on failure.
template <class Item>
bool for_each_item(std::string_view s, size_t& i, Item&& item) {
  skip_blanks(s, i);
  if (i >= s.size() || s[i] != '[') return false;
  ++i;
  skip_blanks(s, i);
  // The empty list is handled before the loop, since the loop expects an item first and would call
  // the callback on the bracket.
  if (i < s.size() && s[i] == ']') {
    ++i;
    return true;
  }
  while (i < s.size()) {
    if (!item(i)) return false;
    skip_blanks(s, i);
    if (i >= s.size()) return false;
    if (s[i] == ']') {
      ++i;
      return true;
    }
    if (s[i] != ',') return false;
    ++i;
  }
  return false;
}

std::optional<std::string> read_string_at(std::string_view s, size_t& i) {
  skip_blanks(s, i);
  size_t used = 0;
  // substr throws when its start is past the end, hence the clamp; at the end it yields an empty
  // view, which read_script_string refuses.
  std::optional<std::string> v = read_script_string(s.substr(std::min(i, s.size())), used);
  if (v) i += used;
  return v;
}

}  // namespace

std::optional<std::string> read_script_string(std::string_view s, size_t& used) {
  if (s.empty() || (s[0] != '\'' && s[0] != '"')) return std::nullopt;
  const char quote = s[0];
  std::string out;
  size_t i = 1;
  while (i < s.size()) {
    // The plain run up to the next quote, backslash or line end, at once
    // (each found by a fast scan: a literal can be megabytes of Base64).
    size_t stop = s.find(quote, i);
    if (stop == std::string_view::npos) return std::nullopt;
    // Each search covers only the text before the nearest stop so far, so megabytes are not
    // rescanned; npos is the largest value and loses to any real place. In 'a\'b' the quote is
    // found at 3 and the backslash at 2, so the escape is handled first and the quote does not end
    // the literal.
    for (const char c : {'\\', '\n', '\r'}) stop = std::min(stop, s.substr(0, stop).find(c, i));
    out.append(s.substr(i, stop - i));
    i = stop;
    const char c = s[i];
    if (c == quote) {
      used = i + 1;
      return out;
    }
    if (c == '\n' || c == '\r') return std::nullopt;  // no literal spans a line
    if (i + 1 >= s.size()) return std::nullopt;
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'v': out.push_back('\v'); break;
      case '0': out.push_back('\0'); break;
      case '\n': break;  // a line continued
      case 'x': {
        const std::optional<uint32_t> v = read_hex(s, i, 2);
        if (!v) return std::nullopt;
        append_code_point(out, *v);
        i += 2;
        break;
      }
      case 'u': {
        std::optional<uint32_t> v = read_hex(s, i, 4);
        if (!v) return std::nullopt;
        i += 4;
        // A surrogate pair is one character.
        if (*v >= 0xD800 && *v <= 0xDBFF && i + 6 <= s.size() && s[i] == '\\' && s[i + 1] == 'u') {
          const std::optional<uint32_t> low = read_hex(s, i + 2, 4);
          // Without a matching low half i stays put: the first escape becomes U+FFFD and the next
          // one is read on its own.
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            v = 0x10000 + ((*v - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        append_code_point(out, *v);
        break;
      }
      default: out.push_back(e); break;  // \' \" \\ \/ and the rest stand for themselves
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> ScriptValues::after(std::string_view name) const {
  const std::string key = std::string(name) + "=";
  // The first accepted match wins, which is why the script has to open with its declarations.
  for (size_t at = script_.find(key); at != std::string_view::npos; at = script_.find(key, at + 1)) {
    if (at > 0) {
      const char before = script_[at - 1];
      // The name must start here: looking for "W=" must not stop inside "TW=".
      if (before != ' ' && before != ',' && before != ';' && before != '\n' && before != '{') continue;
    }
    const size_t begin = at + key.size();
    if (begin < script_.size() && script_[begin] == '=') continue;  // a comparison
    return script_.substr(begin);
  }
  return std::nullopt;
}

std::optional<double> ScriptValues::number(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  if (!s) return std::nullopt;
  size_t i = 0;
  return read_number(*s, i);
}

std::optional<std::string> ScriptValues::text(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  if (!s) return std::nullopt;
  size_t i = 0;
  return read_string_at(*s, i);
}

std::optional<std::vector<double>> ScriptValues::numbers(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  if (!s) return std::nullopt;
  std::vector<double> out;
  size_t i = 0;
  const bool ok = for_each_item(*s, i, [&](size_t& at) {
    const std::optional<double> v = read_number(*s, at);
    out.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
    // ['a',2] gives NaN and 2: the cursor goes to the comma or bracket that for_each_item expects
    // next, so later items keep their index.
    if (!v) {  // an item of another kind: past it
      while (at < s->size() && (*s)[at] != ',' && (*s)[at] != ']') ++at;
    }
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::vector<std::string>> ScriptValues::texts(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  if (!s) return std::nullopt;
  std::vector<std::string> out;
  size_t i = 0;
  const bool ok = for_each_item(*s, i, [&](size_t& at) {
    std::optional<std::string> v = read_string_at(*s, at);
    // Unlike numbers(), one item of another kind discards the whole list.
    if (!v) return false;
    out.push_back(std::move(*v));
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

// [[...],[...]]: each inner item read by `read` (false on failure).
template <class T, class Read>
std::optional<std::vector<std::vector<T>>> nested_lists(const std::optional<std::string_view>& s, Read&& read) {
  if (!s) return std::nullopt;
  std::vector<std::vector<T>> out;
  size_t i = 0;
  const bool ok = for_each_item(*s, i, [&](size_t& at) {
    // The reference holds while the inner list is read, because out grows again only at the next
    // outer item. An empty inner list stays as an empty entry, keeping positions.
    std::vector<T>& list = out.emplace_back();
    return for_each_item(*s, at, [&](size_t& k) { return read(list, k); });
  });
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::vector<std::vector<double>>> ScriptValues::number_lists(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  return nested_lists<double>(s, [&](std::vector<double>& list, size_t& k) {
    const std::optional<double> v = read_number(*s, k);
    if (v) list.push_back(*v);
    // A non-number fails the whole result here, though the word NaN still counts as a number.
    return v.has_value();
  });
}

std::optional<std::vector<std::vector<ScriptItem>>> ScriptValues::item_lists(std::string_view name) const {
  const std::optional<std::string_view> s = after(name);
  return nested_lists<ScriptItem>(s, [&](std::vector<ScriptItem>& list, size_t& k) {
    skip_blanks(*s, k);
    ScriptItem item;
    // The first character picks the reader, so '1.2' in quotes stays text while 1.2 becomes a
    // number.
    if (k < s->size() && ((*s)[k] == '\'' || (*s)[k] == '"')) {
      std::optional<std::string> t = read_string_at(*s, k);
      if (!t) return false;
      item.is_text = true;
      item.text = std::move(*t);
    } else {
      const std::optional<double> v = read_number(*s, k);
      if (!v) return false;
      item.number = *v;
    }
    list.push_back(std::move(item));
    return true;
  });
}

// Matches the bare opening tag only, so a script element with attributes is passed over. The text
// ends at the first closing tag, even one within a string literal.
std::string_view script_after(std::string_view page, std::string_view marker) {
  const size_t at = page.find(marker);
  if (at == std::string_view::npos) return {};
  constexpr std::string_view kOpen = "<script>", kClose = "</script>";
  const size_t open = page.find(kOpen, at);
  if (open == std::string_view::npos) return {};
  const size_t begin = open + kOpen.size();
  const size_t close = page.find(kClose, begin);
  if (close == std::string_view::npos) return {};
  return page.substr(begin, close - begin);
}

}  // namespace zq::html
