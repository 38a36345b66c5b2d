// Escaping used by the command core's page writers.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

// A page as an iframe srcdoc value: "&" first, then the double quote.
inline void append_srcdoc(std::string& out, std::string_view page) {
  for (char c : page) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out.push_back(c);
  }
}

// Caller text as element content.
inline void append_xml_text(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out.push_back(c);
  }
}

}  // namespace zq::charts
