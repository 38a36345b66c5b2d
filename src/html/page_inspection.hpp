// Commands that read a finished chart page: compare two pages' SVG, count
// SVG elements, cut the SVG out, and make a data URL of it.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/chart_diff.hpp"

namespace zq::charts {

// Standard Base64 with padding, no line breaks.
std::string base64_encode(std::string_view bytes);
// The same appended to `out`.
void append_base64(std::string& out, std::string_view bytes);
// The same written at `at`, which has room for (size + 2) / 3 * 4 bytes;
// returns its end.
char* write_base64(char* at, std::string_view bytes);
// The bytes of standard Base64 text (padding optional); none for anything else.
std::optional<std::string> base64_decode(std::string_view text);

struct PageCounts {
  size_t circles = 0;
  bool has_svg = false;
  size_t paths = 0;
  size_t rects = 0;
  size_t size = 0;
};
PageCounts count_page_elements(std::string_view page);

// The pages of a record whose keys are all required strings (object or
// array form); none when the input does not read so.
std::optional<std::vector<std::string>> read_pages(std::string_view input, std::span<const std::string_view> keys);

// The JSON commands; none of them fails.
std::string chart_info_impl(std::string_view input);        // {"html":page}
std::string export_svg_impl(std::string_view input);        // {"html":page}
std::string export_data_url_impl(std::string_view input);   // {"html":page}

}  // namespace zq::charts
