/*
 * Appends escaped text to the caller's string in one pass, with two switches choosing whether
 * quotes and angle brackets are replaced; the ampersand always is. The three public functions
 * differ only in those switches.
 */
#include "lib/markup_text.hpp"

namespace zq::lib {

namespace {

void append_escaped(std::string& out, std::string_view text, bool quotes, bool angles) {
  // Each input character is looked at once, so the ampersand of an entity just written is not
  // escaped again: `<` becomes `&lt;`, not `&amp;lt;`.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<':
        if (angles)
          out += "&lt;";
        else
          out += c;
        break;
      case '>':
        if (angles)
          out += "&gt;";
        else
          out += c;
        break;
      case '"':
        if (quotes)
          out += "&quot;";
        else
          out += c;
        break;
      default: out += c;
    }
  }
}

}  // namespace

void append_xml_text(std::string& out, std::string_view text) { append_escaped(out, text, false, true); }
void append_xml_attribute(std::string& out, std::string_view text) { append_escaped(out, text, true, true); }
void append_srcdoc(std::string& out, std::string_view page) { append_escaped(out, page, true, false); }

}  // namespace zq::lib
