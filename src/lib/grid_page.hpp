// The grid page: finished chart pages shown side by side, each in its own
// inline frame, under an optional heading.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zq::lib {

// The first height="N" of the page with N a plain unsigned number from 150
// to 1600.
std::optional<uint32_t> first_svg_height(std::string_view page);
// The height a page declares for itself, else its first SVG height, else 480.
uint32_t grid_cell_height(std::string_view page);

struct GridLayout {
  uint64_t cols = 3;  // 0 counts as 1
  int32_t gap = 16;
  std::string_view bg_color = "#0a0f1c";
  std::string_view title;
  std::optional<uint32_t> cell_height;  // absent: taken from each page
  // The narrowest cell its charts read in: a view too narrow for `cols` such
  // cells shows fewer columns. 0: always `cols`.
  uint64_t min_cell_width = 0;
  // The page's document title; empty: the heading.
  std::string_view document_title;
};

// The layout of the page's frame (head and heading) for these pages: the
// narrowest readable cell, and a document title that names the page even
// without a heading (its charts' titles, kept in `title_text`).
GridLayout grid_frame_layout(std::span<const std::string_view> pages, const GridLayout& layout,
                             std::string& title_text);

// The page's height with every cell at its own height: padding, heading,
// rows (each as tall as its tallest cell) and the gaps between them.
uint64_t grid_page_height(std::span<const std::string_view> pages, const GridLayout& layout);
// The page without its cells: head (with the page's height), heading and
// the empty grid container.
std::string grid_page_frame(const GridLayout& layout, uint64_t page_height);
// The cells of the pages, one frame each; every page gets the responsive
// block so that its chart scales into the cell, cells whose height is read
// from their pages fit their frames to the scaled charts, and the text of
// every cell stays readable.
std::string grid_cells(std::span<const std::string_view> pages, const GridLayout& layout);
// The frame with the cells placed inside its grid container.
std::string grid_fill(std::string_view frame, std::string_view cells);
// The whole page: frame and cells.
std::string grid_page_text(std::span<const std::string_view> pages, const GridLayout& layout);

}  // namespace zq::lib
