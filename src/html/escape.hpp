// Escaping rules for text placed into a page, each under its own name.
#pragma once
#include <string>
#include <string_view>

namespace zq::html {

// XML text and attribute values (one rule for both): & < > " ' become
// entities, everything else is copied. The common case is one block copy.
void append_xml_escaped(std::string& out, std::string_view text);
// The same into `p`, which has room for 6 bytes per byte of `text`; the end.
char* put_xml_escaped(char* p, std::string_view text);
// The escaped text as a new string.
std::string xml_escaped(std::string_view text);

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

}  // namespace zq::html
