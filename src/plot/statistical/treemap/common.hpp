// What every treemap style shares: the layout (sort, drop, group, squarify),
// the tile, label and page writers, and the frame that draws the tiles.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/treemap/options.hpp"
#include "plot/statistical/treemap/squarify.hpp"

namespace zq::plot {

struct TreemapGroupFrame {
  std::string name;
  TileRect rect;  // after the inset; the members' tiles lie inside it
};

// A drawn item is addressed by its drawn position k: item_indices[k],
// item_values[k] and tiles[k] belong together.
struct TreemapLayout {
  std::vector<std::string> labels;   // display order
  std::vector<double> values;
  std::vector<std::string> parents;  // item_count entries, aligned with labels
  std::vector<size_t> item_indices;  // positions of the drawn items, ascending
  std::vector<double> item_values;   // all > 0
  std::vector<TileRect> tiles;
  std::vector<uint32_t> palette;     // never empty
  std::vector<TreemapGroupFrame> group_frames;  // in order of first appearance
  std::unordered_map<std::string, uint32_t> group_colors;
  DrawOrder order;                   // input position of the item at each display position
  // The item k drawn at each place in the document (and data-idx): the
  // tiles in order, slivers last; empty until the tiles are written.
  std::vector<size_t> drawn;
  size_t item_count = 0;
  TileRect plot_rect;
  double total = 0;
  bool grouped = false;
  // Display positions of the items at 0 or below, which no tile can show; when
  // there are any, the plot leaves room at its foot for a line naming them.
  std::vector<size_t> left_out;
};

// None when there is no item or none with a value above 0 (and, grouped, a
// parent).
std::optional<TreemapLayout> treemap_render_common(const TreemapOptions& o, double inset);

void treemap_write_svg_header(std::string& out, const TreemapOptions& o);
// The data attributes of item k, drawn at place `idx` of the document.
void treemap_write_tile_data(std::string& out, const TreemapLayout& l, size_t k, size_t idx);
void treemap_write_tile_rect(std::string& out, const TileRect& r);
uint32_t treemap_item_color(const TreemapLayout& l, size_t k);
// `" fill="#rrggbb`: closes the attribute before it, leaves its own open.
void treemap_write_fill(std::string& out, uint32_t colour);
// The tile's name in `colour` (the css of `ink`) and, on a tall tile, its
// share; `tile` is the colour the tile shows under them.
void treemap_write_label(std::string& out, const TreemapLayout& l, size_t k, std::string_view colour, uint32_t ink,
                         uint32_t tile);
// Closes the SVG and wraps the page; the card at data-idx k is the caller's
// card of the item drawn at k.
std::string treemap_finish_page(std::string svg, const TreemapOptions& o, const TreemapLayout& l);

// What a style adds to the shared sequence.
struct TreemapStyle {
  double inset = 0;
  size_t bytes_per_item = 200;
  // The labels' own colour, "#fff" or "#1f2937"; a tile on which it would
  // not read takes the other (text_colour_kept_on).
  std::string_view label_colour = "#fff";
  bool gap_tiles = false;  // shrink tiles above 10 px by 4 px on every side
  // After the header, before the tiles (defs, group frames).
  std::function<void(std::string&, const TreemapLayout&)> before;
  // A tile's own attributes after its geometry, through the last quote;
  // returns the colour the tile shows behind its labels (on a white page).
  std::function<uint32_t(std::string&, const TreemapLayout&, size_t)> paint;
};

// Layout (empty text without), header, `before`, each tile with its labels,
// the page. A tile thinner than its outline could frame (a sliver) is drawn
// without one, at least a pixel wide, after the others: it shows in its own
// colour above its neighbours' outlines and its card can be reached.
std::string render_treemap_tiles(const TreemapOptions& o, const TreemapStyle& style);

}  // namespace zq::plot
