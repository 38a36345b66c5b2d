// Text operations on a finished chart page that the Chart methods share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::lib {

// The page with `block` (which ends with `marker`) in place of the first
// `marker`; an unchanged copy when the marker is missing.
std::string insert_block(std::string_view page, std::string_view marker, std::string_view block);

enum class SvgCut { Ok, NoSvg, Malformed };
// From the first "<svg" through the end of the last "</svg>".
SvgCut extract_svg(std::string_view page, std::string& out);

// A decimal unsigned 32-bit number with one optional leading '+' (the form of
// a page's height attribute).
bool parse_u32_decimal(std::string_view s, uint32_t& out);

}  // namespace zq::lib
