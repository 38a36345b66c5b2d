// The pie drawing core: every pie-family picture is the SVG root, the title
// and one body per pie or ring. Styles differ only in the layout and pulls.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/pie/options.hpp"

namespace zq::plot {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

struct PieLayout {
  std::string_view cell_title;
  std::string_view pattern;  // empty: solid fills
  std::string_view center_text;
  std::string_view center_subtext;
  double frame_left = 0.0;
  double frame_top = 0.0;
  double frame_width = 0.0;
  double frame_height = 0.0;
  double inner_ratio = 0.0;   // hole / outer radius; 0 or less: none; above 0.9 counts 0.9
  double radius_scale = 1.0;  // clamped to 0.05 .. 1
  uint64_t color_offset = 0;
  // Slice i's place in the palette before the offset (empty: i), for slices
  // drawn in another order than the one their colours were given in.
  std::span<const size_t> colour_places;
  double start_angle = -kPi / 2;  // radians, clockwise from the positive x axis
  double sweep = kTwoPi;          // 0 or less, or more than 2 pi: a full turn
  int64_t pattern_id_offset = 0;
  bool show_legend = true;
  bool show_cell_title = false;
  // Slice i and its percentage carry data-series="i", so the legend entry
  // of label i toggles them; off for a ring that no legend entry names.
  bool series_marks = true;
  // Slice i is series index_offset + i of the page (a second ring numbers
  // its slices after the first's), and carries card card_offset + i (every
  // ring and every cell its own cards).
  uint64_t index_offset = 0;
  uint64_t card_offset = 0;
  // Where the legend column starts when it stands elsewhere than right of
  // this ring's frame (the rings of a nested pie share one column); with
  // it the legend is written whatever show_legend says.
  bool legend_placed = false;
  double legend_x = 0.0;
  double legend_y = 0.0;
};

// The top of the legend column of `rows` entries centred in a frame.
double pie_legend_top(double frame_top, double frame_height, size_t rows);

// What a slice counts for in the total and in its angle: a negative or
// non-finite value counts 0, so slices never overlap.
double pie_counted_value(double v);

void pie_write_title(std::string& out, int32_t width, std::string_view title, uint32_t page_background);
// Slices of the first min(labels, values) pairs; nothing when there are none
// or nothing counts.
void pie_write_body(std::string& out, const PieOptions& options, std::span<const std::string> labels,
                    std::span<const double> values, std::span<const double> pulls, const PieLayout& layout);

}  // namespace zq::plot
