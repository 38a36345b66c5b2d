/*
 * Escapes text for the places a page puts it: XML and HTML markup, a srcdoc attribute, a data
 * address and script literals. The usual pattern is to walk the bytes while remembering where the
 * unwritten run starts; a special byte makes the writer append that run and the replacement and
 * move the start past it, and the last run follows after the loop. Functions such as xml_escaped
 * wrap an append function in a new string. The XML writers share one byte table and also drop the
 * characters XML cannot hold.
 */
#include "html/escape.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace zq::html {

namespace {

// What the XML writers look at: the five specials, the C0 controls XML 1.0
// forbids (all but tab, line feed and carriage return) and 0xEF, the lead
// byte of U+FFFE and U+FFFF.
struct XmlBytes {
  // Indexed by byte value. A mark means "look closer", not "replace": an 0xEF often begins an
  // ordinary character.
  bool special[256];
  constexpr XmlBytes() : special() {
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t' && c != '\n' && c != '\r';
    for (unsigned char c : {'&', '<', '>', '"', '\''}) special[c] = true;
    special[0xEF] = true;
  }
};
constexpr XmlBytes kXmlBytes{};

std::string_view xml_entity(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    // Callers pass only the five specials, so what is left here is the apostrophe.
    default: return "&#39;";
  }
}

// At a byte the table marks: how many bytes XML cannot hold begin there (0
// when the text goes on as it is: an 0xEF of any other character).
size_t forbidden_length(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20) return 1;
  if (c != 0xEF || i + 2 >= text.size() || static_cast<unsigned char>(text[i + 1]) != 0xBF) return 0;
  const auto c2 = static_cast<unsigned char>(text[i + 2]);
  // U+FFFE and U+FFFF are EF BF BE and EF BF BF; the replacement character, EF BF BD, gives 0 and
  // stays.
  return c2 == 0xBE || c2 == 0xBF ? 3 : 0;
}

}  // namespace

// Requires i < text.size(). The result is 0, 1 for a control byte or 3 for a noncharacter, so a
// caller can skip that many bytes.
size_t xml_forbidden_at(std::string_view text, size_t i) {
  return kXmlBytes.special[static_cast<unsigned char>(text[i])] ? forbidden_length(text, i) : 0;
}

void append_xml_escaped(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  while (p != end) {
    const auto c = static_cast<unsigned char>(*p);
    if (!kXmlBytes.special[c]) {
      ++p;
      continue;
    }
    if (c >= 0x20 && c != 0xEF) {
      out.append(run, static_cast<size_t>(p - run));
      out.append(xml_entity(c));
      run = ++p;
      continue;
    }
    const size_t drop = forbidden_length(text, static_cast<size_t>(p - text.data()));
    if (drop == 0) {
      // The 0xEF belongs to an allowed character, so it stays in the pending run.
      ++p;
      continue;
    }
    out.append(run, static_cast<size_t>(p - run));
    p += drop;
    run = p;
  }
  out.append(run, static_cast<size_t>(end - run));
}

// Writes from p on without a bound and returns the new end. The caller must provide the room: up
// to six bytes for each byte of text, as a text of double quotes becomes "&quot;" throughout. No
// terminating zero is written.
char* put_xml_escaped(char* p, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!kXmlBytes.special[c]) {
      *p++ = static_cast<char>(c);
      ++i;
      continue;
    }
    if (c >= 0x20 && c != 0xEF) {
      const std::string_view e = xml_entity(c);
      std::memcpy(p, e.data(), e.size());
      p += e.size();
      ++i;
      continue;
    }
    const size_t drop = forbidden_length(text, i);
    if (drop == 0) *p++ = static_cast<char>(c);
    i += drop == 0 ? 1 : drop;
  }
  return p;
}

std::string xml_allowed_text(std::string_view text) {
  std::string out;
  size_t run = 0;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t drop = xml_forbidden_at(text, i);
    if (drop == 0) continue;
    // Memory is reserved at the first drop only; a text with nothing to drop is copied once at the
    // end.
    if (!any) out.reserve(text.size());
    any = true;
    out.append(text.substr(run, i - run));
    run = i + drop;
    // The loop's own ++i makes the last step: a drop of 3 moves i by 2 here and by 1 there.
    i += drop - 1;
  }
  if (!any) return std::string(text);
  out.append(text.substr(run));
  return out;
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_xml_escaped(out, text);
  return out;
}

// Replaces the listed entities in one pass and never reads its own output again, so "&amp;lt;"
// becomes "&lt;" and not "<". An "&" that starts none of them, as in "&nbsp;" or a bare "&", is
// left in the run and copied as it is.
void append_xml_unescaped(std::string& out, std::string_view s) {
  struct Entity {
    std::string_view name, text;
  };
  static constexpr Entity kEntities[] = {{"&quot;", "\""}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
                                         {"&#39;", "'"},   {"&apos;", "'"}};
  size_t run = 0;
  for (size_t i = s.find('&'); i != std::string_view::npos; i = s.find('&', i + 1)) {
    for (const Entity& e : kEntities) {
      if (s.substr(i, e.name.size()) != e.name) continue;
      out.append(s.substr(run, i - run)).append(e.text);
      run = i + e.name.size();
      break;
    }
  }
  out.append(s.substr(run));
}

// The apostrophe is not escaped, so the result fits element text and attributes in double quotes,
// but not attributes in single quotes.
void append_html_escaped(std::string& out, std::string_view text) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* rep;
    switch (text[i]) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      default: continue;
    }
    out.append(text, run, i - run);
    out.append(rep);
    run = i + 1;
  }
  out.append(text, run, std::string_view::npos);
}

std::string html_escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text);
  return out;
}

namespace {

// True when any of the eight bytes of `word` is '&' or '"': a chart's page
// runs some forty bytes between quotes, so the scan steps a word at a time.
constexpr bool word_has_srcdoc_special(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  const uint64_t amp = word ^ (kOnes * '&');
  const uint64_t quot = word ^ (kOnes * '"');
  // XOR turns a matching byte into zero, and (x - 1) & ~x sets the top bit of a zero byte: 0x00
  // gives FF & FF. A borrow can also mark a 0x01 byte just above a zero one, so the result tells
  // whether there is a match in the word, not where.
  return (((amp - kOnes) & ~amp) | ((quot - kOnes) & ~quot)) & kHighs;
}

}  // namespace

void append_srcdoc_escaped(std::string& out, std::string_view page) {
  constexpr std::string_view kAmp = "&amp;";
  constexpr std::string_view kQuot = "&quot;";
  const char* const data = page.data();
  const size_t n = page.size();
  size_t run = 0;
  // Tests the byte itself, because the word test does not tell which of the eight matched. It must
  // be called with rising i, as it moves the start of the run.
  auto escape_at = [&](size_t i) {
    const char c = data[i];
    if (c != '&' && c != '"') return;
    out.append(data + run, i - run);
    out.append(c == '&' ? kAmp : kQuot);
    run = i + 1;
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    if (!word_has_srcdoc_special(word)) continue;
    for (size_t k = i; k < i + 8; ++k) escape_at(k);
  }
  // The last bytes, fewer than eight, are checked singly, since a word read there would pass the
  // end.
  for (; i < n; ++i) escape_at(i);
  out.append(data + run, n - run);
}

std::string srcdoc_escape(std::string_view page) {
  std::string out;
  out.reserve(page.size() + page.size() / 16);
  append_srcdoc_escaped(out, page);
  return out;
}

// Picks the quote that occurs less often, so that fewer have to be escaped: 40 double and 3 single
// quotes give the apostrophe. A tie, as in a page without quotes, gives the double quote.
char srcdoc_quote(std::span<const std::string_view> pieces) {
  size_t doubles = 0, singles = 0;
  for (std::string_view p : pieces)
    for (const char c : p) {
      doubles += c == '"';
      singles += c == '\'';
    }
  return singles < doubles ? '\'' : '"';
}

// Requires i < t.size(). Sets len to at least 1, so a loop that steps by it always moves on. ASCII
// is not decoded: "A" also gives U+FFFD with length 1, so a caller must handle such bytes before
// the call.
uint32_t utf8_code_point_at(std::string_view t, size_t i, size_t& len) {
  const auto b = static_cast<unsigned char>(t[i]);
  auto cont = [&](size_t k) { return i + k < t.size() && (static_cast<unsigned char>(t[i + k]) & 0xC0) == 0x80; };
  auto c = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(t[i + k]) & 0x3F); };
  if (b >= 0xC2 && b <= 0xDF && cont(1)) {
    len = 2;
    return (uint32_t{b & 0x1Fu} << 6) | c(1);
  }
  if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
    len = 3;
    return (uint32_t{b & 0x0Fu} << 12) | (c(1) << 6) | c(2);
  }
  if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    len = 4;
    return (uint32_t{b & 0x07u} << 18) | (c(1) << 12) | (c(2) << 6) | c(3);
  }
  len = 1;
  return 0xFFFD;
}

namespace {

// Appends to a string (a reference never comes: the page is written as it is).
struct StringSink {
  std::string& out;
  void raw(std::string_view s) { out.append(s); }
  void reference(uint32_t cp) { out += "&#" + std::to_string(cp) + ";"; }
};

}  // namespace

char append_srcdoc_minimal(std::string& out, std::string_view page) {
  const std::string_view pieces[] = {page};
  // Counted over the whole page first, because the writer needs the quote from its first byte on.
  const char quote = srcdoc_quote(pieces);
  out.reserve(out.size() + page.size() + page.size() / 16);
  StringSink sink{out};
  write_srcdoc(sink, pieces, quote, false);
  return quote;
}

namespace {

// One byte of an SVG in a data address: what a URL would cut (a fragment's
// "#", a line break) or decode ("%"), what would end or enter the attribute
// around it ('"', "&"), and every byte beyond ASCII (so that the address is
// ASCII text), percent-encoded.
void append_url_byte(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x20 || b >= 0x7f || c == '%' || c == '#' || c == '&' || c == '"') {
    out += '%';
    // The high four bits come first: "#" is 0x23 and becomes "%23".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  } else {
    out += c;
  }
}

}  // namespace

// Follows the markup just closely enough to know which quotes delimit attribute values. Those
// become apostrophes, which a data address can hold as they are, while each double quote would
// cost three bytes as "%22". Quotes in text, comments and CDATA are content and keep their kind. A
// ">" inside a quoted value does not end the tag, since the scan jumps from quote to quote.
void append_svg_data_url(std::string& out, std::string_view svg) {
  out.reserve(out.size() + svg.size() + svg.size() / 8 + 24);
  out += "data:image/svg+xml,";
  const size_t n = svg.size();
  size_t i = 0;
  // Copies through the end marker, or to the end of the text if it is missing. Comments need this:
  // read as a tag, the apostrophe in "<!-- don't -->" would open a value.
  auto copy_through = [&](std::string_view end) {
    const size_t at = svg.find(end, i);
    const size_t stop = at == std::string_view::npos ? n : at + end.size();
    for (; i < stop; ++i) append_url_byte(out, svg[i]);
  };
  while (i < n) {
    if (svg[i] != '<') {
      append_url_byte(out, svg[i++]);
      continue;
    }
    const std::string_view rest = svg.substr(i);
    if (rest.starts_with("<!--")) {
      copy_through("-->");
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      copy_through("]]>");
      continue;
    }
    // A tag: its quoted attribute values are written between apostrophes.
    for (; i < n && svg[i] != '>'; ++i) {
      const char q = svg[i];
      if (q != '"' && q != '\'') {
        append_url_byte(out, q);
        continue;
      }
      const size_t close = svg.find(q, i + 1);
      const size_t end = close == std::string_view::npos ? n : close;
      out += '\'';
      for (size_t k = i + 1; k < end; ++k) {
        // The value now stands between apostrophes, so one inside it would end it early.
        // "%26apos;" is "&apos;" once the address is decoded, which the XML parser reads as the
        // apostrophe.
        if (svg[k] == '\'') out += "%26apos;";
        else append_url_byte(out, svg[k]);
      }
      // An unclosed value has taken the rest of the text, so no closing apostrophe is written and
      // the outer loop ends too.
      if (close == std::string_view::npos) {
        i = n;
        break;
      }
      out += '\'';
      // Leaves i on the closing quote; the loop's ++i steps past it.
      i = close;
    }
    if (i < n) out += svg[i++];  // the tag's ">"
  }
}

namespace {

// U+2028 and U+2029 are E2 80 A8 / E2 80 A9 in UTF-8.
bool is_line_separator_at(std::string_view s, size_t i) {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
         (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9);
}

}  // namespace

// Writes the surrounding double quotes too, so apostrophes can stay. "<" is written as an escape
// so that no "</script>" or "<!--" appears in the script around it; the string's value stays the
// same.
void append_js_string_literal(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != 0xE2) continue;
    // Other characters that begin with E2, such as the dash E2 80 93, stay in the run.
    if (c == 0xE2 && !is_line_separator_at(text, i)) continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '<': out.append("\\u003c"); break;
      case 0xE2:
        out.append(static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029");
        // All three bytes of the separator are replaced, so this overrides the one-byte step set
        // above.
        run = i + 3;
        i += 2;
        break;
      default: {
        char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        out.append(esc, 6);
      }
    }
  }
  out.append(text, run, std::string_view::npos);
  out.push_back('"');
}

std::string js_string_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_js_string_literal(out, text);
  return out;
}

// Takes finished JSON, where "<" and the line separators can stand only inside strings; there the
// escapes mean the same characters, so the parsed value does not change. Quotes and backslashes
// are already part of the JSON and must not be escaped again.
void append_script_safe(std::string& out, std::string_view json) {
  size_t run = 0;
  for (size_t i = 0; i < json.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(json[i]);
    if (c == '<') {
      out.append(json, run, i - run);
      out.append("\\u003c");
      run = i + 1;
    } else if (c == 0xE2 && is_line_separator_at(json, i)) {
      out.append(json, run, i - run);
      out.append(static_cast<unsigned char>(json[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029");
      i += 2;
      run = i + 1;
    }
  }
  out.append(json, run, std::string_view::npos);
}

// Writes only the inside of the literal; the caller adds the apostrophes. `lt` is appended
// unescaped for each "<", so it must already be valid inside such a literal.
void append_js_single_quoted(std::string& out, std::string_view text, std::string_view lt) {
  // Plain runs are copied whole; only the few special bytes stop the scan.
  static constexpr auto kStops = [] {
    std::array<bool, 256> t{};
    // The unsigned loop variable turns '\xE2' into index 226, where a signed char would be
    // negative.
    for (unsigned char c : {'\n', '\r', '\'', '\\', '<', '\xE2'}) t[c] = true;
    return t;
  }();
  const size_t n = text.size();
  size_t plain = 0;
  for (size_t i = 0;; ++i) {
    while (i < n && !kStops[static_cast<unsigned char>(text[i])]) ++i;
    if (i == n) break;
    std::string_view escape;
    switch (text[i]) {
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\'': escape = "\\'"; break;
      case '\\': escape = "\\\\"; break;
      case '<': escape = lt; break;
      // Only E2 gets here. If it starts another character, `continue` leaves `plain` where it was,
      // and the byte goes out with its run.
      default:
        // U+2028 and U+2029 end a line inside a script literal.
        if (i + 2 >= n || text[i + 1] != '\x80' || (text[i + 2] != '\xA8' && text[i + 2] != '\xA9')) continue;
        escape = text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
        out.append(text.data() + plain, i - plain);
        out.append(escape);
        i += 2;
        plain = i + 1;
        continue;
    }
    out.append(text.data() + plain, i - plain);
    out.append(escape);
    plain = i + 1;
  }
  out.append(text.data() + plain, n - plain);
}

// With this escape for "<", the text cannot close the script element around it.
void js_escape_single_quoted(std::string& out, std::string_view text) { append_js_single_quoted(out, text, "\\u003c"); }

}  // namespace zq::html
