// Escaping of caller text placed into page markup.
#pragma once
#include <string>
#include <string_view>

namespace zq::lib {

// Element text: & < >.
void append_xml_text(std::string& out, std::string_view text);
// Double-quoted attribute value: & < > ".
void append_xml_attribute(std::string& out, std::string_view text);
// A whole page in a double-quoted srcdoc attribute: & then ".
void append_srcdoc(std::string& out, std::string_view page);

}  // namespace zq::lib
