/*
 * Splices, cuts and reads page text by plain character search, without parsing the HTML.
 */
#include "lib/chart_page.hpp"

#include <cstdint>

namespace zq::lib {

std::string insert_block(std::string_view page, std::string_view marker, std::string_view block) {
  size_t at = page.find(marker);
  if (at == std::string_view::npos) return std::string(page);
  std::string out;
  // The subtraction cannot wrap: the marker was found, so the page is at least as long.
  out.reserve(page.size() - marker.size() + block.size());
  out.append(page.substr(0, at));
  out.append(block);
  out.append(page.substr(at + marker.size()));
  return out;
}

SvgCut extract_svg(std::string_view page, std::string& out) {
  size_t start = page.find("<svg");
  if (start == std::string_view::npos) return SvgCut::NoSvg;
  size_t end = page.rfind("</svg>");
  // Also catches a last closing tag that stands before the first opening one.
  if (end == std::string_view::npos || end < start) return SvgCut::Malformed;
  out.assign(page.substr(start, end + 6 - start));
  return SvgCut::Ok;
}

bool parse_u32_decimal(std::string_view s, uint32_t& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so v cannot overflow however long the input: 4294967295 passes,
    // 4294967296 fails at its last digit.
    if (v > 0xFFFFFFFFull) return false;
  }
  out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace zq::lib
