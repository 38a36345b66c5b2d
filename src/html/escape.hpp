// Escaping rules for text placed into a page, each under its own name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zq::html {

// XML text and attribute values (one rule for both): & < > " ' become
// entities, the characters XML 1.0 forbids are dropped (see
// xml_allowed_text), everything else is copied. The common case is one
// block copy.
void append_xml_escaped(std::string& out, std::string_view text);
// The same into `p`, which has room for 6 bytes per byte of `text`; the end.
char* put_xml_escaped(char* p, std::string_view text);
// The escaped text as a new string.
std::string xml_escaped(std::string_view text);

// The text without the characters XML 1.0 forbids: the C0 controls other
// than tab, line feed and carriage return, U+FFFE and U+FFFF. Markup stays
// markup: this is the cleaning for a document already written.
std::string xml_allowed_text(std::string_view text);
// How many bytes of a forbidden character begin at text[i] (0 for none).
size_t xml_forbidden_at(std::string_view text, size_t i);

// The reverse for the entities these writers produce (&quot; &amp; &lt; &gt;
// &#39; &apos;); any other "&" is copied as it stands.
void append_xml_unescaped(std::string& out, std::string_view text);

// HTML text: & < > " become entities, in that order so nothing is escaped
// twice; the apostrophe is kept.
void append_html_escaped(std::string& out, std::string_view text);
std::string html_escape_text(std::string_view text);

// A whole page placed in a double-quoted srcdoc attribute: & then ".
void append_srcdoc_escaped(std::string& out, std::string_view page);
std::string srcdoc_escape(std::string_view page);

// A whole page placed in a srcdoc attribute with only what the attribute
// needs escaped: its delimiter, whichever quote the page holds fewer of
// (" as &quot;, ' as &#39;), and each "&" that could begin a character
// reference (followed by a letter, a digit or "#") as &amp;. Returns the
// delimiter, which the caller writes around the value.
char append_srcdoc_minimal(std::string& out, std::string_view page);

// The same rule over a page kept in pieces (never joined), written through
// any sink with raw(text) and reference(code point) (which writes "&#N;"):
// first the delimiter for the pieces, then their value. With `ascii` every
// character beyond ASCII is written as a reference (the frame reads the
// attribute's value back to the same page).
char srcdoc_quote(std::span<const std::string_view> pieces);
template <class Sink>
void write_srcdoc(Sink& out, std::span<const std::string_view> pieces, char quote, bool ascii);

// The code point of the UTF-8 sequence at text[i] and its length; U+FFFD
// and one byte for a byte that begins none.
uint32_t utf8_code_point_at(std::string_view text, size_t i, size_t& length);

// An SVG document as a "data:image/svg+xml," address that sits unescaped in
// a double-quoted attribute: the document's attribute values are quoted with
// apostrophes (an apostrophe inside one becomes &apos;), and only "%", "#",
// "&", '"', control bytes and bytes beyond ASCII are percent-encoded. Smaller than Base64 for any
// SVG of ordinary markup, and the same picture.
void append_svg_data_url(std::string& out, std::string_view svg);

// A double-quoted JavaScript string literal that is safe inside an inline
// <script>: backslash escapes for " \ LF CR TAB and other control bytes
// (\u00XX), and < U+2028 U+2029 written as \u003c \u2028 \u2029, so no text
// can end the script element; the string's value is unchanged.
void append_js_string_literal(std::string& out, std::string_view text);
std::string js_string_literal(std::string_view text);

// Already-formed JSON (or script) text made safe to sit in an inline script:
// < U+2028 U+2029 become \u003c \u2028 \u2029. For valid JSON these occur only
// inside strings, where the escape keeps the value.
void append_script_safe(std::string& out, std::string_view json);

// A caller value may go into CSS only when it holds none of < > { } ;
// (it could otherwise end the rule or the style element).
inline bool css_value_is_safe(std::string_view v) { return v.find_first_of("<>{};") == std::string_view::npos; }

// Text between single quotes in an inline script: \n \' \\, CR as \r, U+2028
// and U+2029 as \u2028 \u2029 and < as `lt`, so no text can end the literal
// or the script; the string's value is unchanged.
void append_js_single_quoted(std::string& out, std::string_view text, std::string_view lt);
// The same with < written \u003c.
void js_escape_single_quoted(std::string& out, std::string_view text);

template <class Sink>
void write_srcdoc(Sink& out, std::span<const std::string_view> pieces, char quote, bool ascii) {
  const std::string_view quote_ref = quote == '"' ? "&quot;" : "&#39;";
  auto starts_reference = [](char next) {
    const auto c = static_cast<unsigned char>(next);
    return c == '#' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  };
  // The bytes that need a look, one table read a byte (a page of tens of
  // megabytes may be written twice, once to count).
  bool special[256] = {};
  special[static_cast<unsigned char>(quote)] = special['&'] = true;
  if (ascii)
    for (int b = 0x80; b < 256; ++b) special[b] = true;
  // An "&" that ended a piece is decided by the next piece's first byte.
  bool amp_pending = false;
  for (std::string_view s : pieces) {
    size_t i = 0, run = 0;
    if (amp_pending) {
      out.raw(!s.empty() && starts_reference(s[0]) ? "&amp;" : "&");
      amp_pending = false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    while (i < s.size()) {
      while (i < s.size() && !special[bytes[i]]) ++i;
      if (i >= s.size()) break;
      out.raw(s.substr(run, i - run));
      if (s[i] == quote) {
        out.raw(quote_ref);
        run = ++i;
      } else if (s[i] == '&') {
        if (i + 1 >= s.size()) amp_pending = true;
        else out.raw(starts_reference(s[i + 1]) ? "&amp;" : "&");
        run = ++i;
      } else {
        size_t len = 1;
        out.reference(utf8_code_point_at(s, i, len));
        i += len;
        run = i;
      }
    }
    out.raw(s.substr(run));
  }
  if (amp_pending) out.raw("&");
}

}  // namespace zq::html
