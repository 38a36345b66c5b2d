/*
 * Compares two pages by the bytes of their first SVG run and writes the result as JSON. The JSON
 * entry reads both pages and hands them to the page entry, which has the runs cut out and
 * measured, then writes the fields in alphabetical order.
 */
#include "html/chart_diff.hpp"

#include "html/page_inspection.hpp"
#include "core/text/json/writer.hpp"

#include <algorithm>

namespace zq::charts {

namespace {
constexpr std::string_view kDiffKeys[] = {"a", "b"};
}  // namespace

std::string_view extract_svg_run(std::string_view text) {
  const size_t start = text.find("<svg");
  if (start == std::string_view::npos) return {};
  const size_t end = text.find("</svg>", start);
  if (end == std::string_view::npos) return {};
  return text.substr(start, end + 6 - start);
}

SvgDiff compare_svg_runs(std::string_view page_a, std::string_view page_b) {
  const std::string_view sa = extract_svg_run(page_a);
  const std::string_view sb = extract_svg_run(page_b);
  SvgDiff d;
  d.size_a = sa.size();
  d.size_b = sb.size();
  // Two pages without an SVG give two empty runs, which count as identical with similarity 1.
  d.identical = sa == sb;
  const size_t shorter = std::min(sa.size(), sb.size());
  // Ending the first range at the shorter length keeps mismatch from reading past the end of sb.
  d.common_prefix = static_cast<size_t>(std::mismatch(sa.begin(), sa.begin() + shorter, sb.begin()).first - sa.begin());
  const size_t longer = std::max(sa.size(), sb.size());
  // Only the shared beginning counts: runs of 100 and 80 bytes that first differ at offset 40 give
  // 40 / 100 = 0.4, however alike the rest is.
  d.similarity = longer == 0 ? 1.0 : static_cast<double>(d.common_prefix) / static_cast<double>(longer);
  return d;
}

std::string chart_diff_impl(std::string_view input) {
  auto pages = read_pages(input, kDiffKeys);
  if (!pages) return "{\"error\":\"invalid JSON\",\"ok\":false}";
  return chart_diff_pages((*pages)[0], (*pages)[1]);
}

std::string chart_diff_pages(std::string_view a, std::string_view b) {
  const SvgDiff d = compare_svg_runs(a, b);
  std::string out = "{\"common_prefix\":";
  json::append_uint(out, d.common_prefix);
  out += d.identical ? ",\"identical\":true" : ",\"identical\":false";
  out += ",\"ok\":true,\"similarity\":";
  json::append_number(out, d.similarity);
  out += ",\"size_a\":";
  json::append_uint(out, d.size_a);
  out += ",\"size_b\":";
  json::append_uint(out, d.size_b);
  out += '}';
  return out;
}

}  // namespace zq::charts
