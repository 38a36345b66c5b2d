// Pages that combine finished chart pages: the facet grid and the slideshow.
// Each chart keeps its whole page inside an iframe's srcdoc.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::charts {

struct FacetLayout {
  uint64_t cols = 2;                    // 0 is drawn as 1
  int32_t gap = 16;
  std::string_view background = "transparent";
  int32_t cell_height = 520;
  std::string_view title;  // the document title; empty: the charts' titles
};
std::string facet_page(const std::vector<std::string>& charts, const FacetLayout& layout);

struct SlideshowLayout {
  uint32_t interval_ms = 2500;
  int32_t width = 900;
  int32_t height = 520;
  std::string_view heading;  // empty: no heading block
};
// Empty text when there is no chart.
std::string slideshow_page(const std::vector<std::string>& charts, const SlideshowLayout& layout);

// The JSON commands (chart options text in); never fail.
std::string facet_impl(std::string_view options_json);
std::string build_slideshow_impl(std::string_view options_json);

}  // namespace zq::charts
