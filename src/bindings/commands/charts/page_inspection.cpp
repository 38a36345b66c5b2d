/*
 * Examines a finished chart page as plain text, without parsing its markup. Comparison first cuts
 * the SVG out of both pages and then measures their common start, while counting searches the
 * whole page for tag openings. The Base64 encoder stands apart and takes any bytes.
 */
#include "bindings/commands/charts/page_inspection.hpp"

#include <algorithm>

namespace zq::charts {

// The result views `text`, which must outlive it.
std::string_view extract_svg_run(std::string_view text) {
  const size_t start = text.find("<svg");
  if (start == std::string_view::npos) return {};
  const size_t end = text.find("</svg>", start);
  if (end == std::string_view::npos) return {};
  // The 6 is the length of "</svg>": in "a<svg></svg>b" start is 1 and end 6, giving 11
  // characters.
  return text.substr(start, end + 6 - start);
}

std::string base64_encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Plain char may be signed; bytes above 127 would then spoil the shifts below.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (unsigned{p[i]} << 16) | (unsigned{p[i + 1]} << 8) | p[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  // One byte left gives two letters and "==", two give three letters and "=": "M" becomes "TQ==",
  // "Ma" becomes "TWE=".
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = unsigned{p[i]} << 16;
    if (rest == 2) v |= unsigned{p[i + 1]} << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Similarity is common prefix over longer length: 60 equal leading bytes in runs of 100 and 80
// give 0.6. Two pages without SVG count as identical.
SvgDiff compare_svg_runs(std::string_view page_a, std::string_view page_b) {
  const std::string_view sa = extract_svg_run(page_a);
  const std::string_view sb = extract_svg_run(page_b);
  SvgDiff d;
  d.size_a = sa.size();
  d.size_b = sb.size();
  d.identical = sa == sb;
  const size_t shorter = std::min(sa.size(), sb.size());
  d.common_prefix = static_cast<size_t>(std::mismatch(sa.begin(), sa.begin() + shorter, sb.begin()).first - sa.begin());
  const size_t longer = std::max(sa.size(), sb.size());
  d.similarity = longer == 0 ? 1.0 : static_cast<double>(d.common_prefix) / static_cast<double>(longer);
  return d;
}

namespace {

// `what` must not be empty, or the search would never advance.
size_t count_occurrences(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

}  // namespace

PageCounts count_page_elements(std::string_view page) {
  PageCounts c;
  c.size = page.size();
  c.paths = count_occurrences(page, "<path");
  c.rects = count_occurrences(page, "<rect");
  c.circles = count_occurrences(page, "<circle");
  c.has_svg = page.find("<svg") != std::string_view::npos;
  return c;
}

}  // namespace zq::charts
