// The options record of one word-cloud drawing, its style and shape words,
// and the seven styles. The record owns nothing: its lists and texts view data
// the caller keeps alive for the render call.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class WordcloudVariant : uint8_t { Basic = 0, Image, Datamap, Graph, Pack, Context, Neuron };

// The outline the spiral placement keeps the words in.
enum class MaskShape : uint8_t { Rect = 0, Disk, Heart, Bird, Glasses, Diamond, Star };

struct WordcloudOptions {
  std::optional<std::string_view> background;  // none: each style's own colour
  std::string_view title;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;  // in input order, one per word
  std::span<const std::string> words;
  std::span<const double> weights;
  std::span<const uint32_t> colours;  // 0xRRGGBB; empty: the word-cloud palette
  std::span<const int32_t> mask;      // row-major image mask, 0 = outside
  std::span<const double> points_x;
  std::span<const double> points_y;
  std::span<const int32_t> category_indices;
  std::span<const std::string> cluster_labels;
  std::span<const int32_t> edges_i;  // edge ends as drawing positions
  std::span<const int32_t> edges_j;
  std::span<const double> edges_w;
  double min_font = 12.0;
  double max_font = 72.0;
  int32_t width = 900;
  int32_t height = 500;
  int32_t mask_width = 0;
  int32_t mask_height = 0;
  WordcloudVariant variant = WordcloudVariant::Basic;
  MaskShape shape = MaskShape::Rect;
};

// The family's styles: the one table the parser and the dispatcher read.
using WordcloudStyles = StyleTable<WordcloudVariant, std::string (*)(const WordcloudOptions&)>;
extern const WordcloudStyles kWordcloudStyles;

// The style and the shape a word names (exact bytes, case-sensitive);
// anything else the first entry (basic, rect).
WordcloudVariant wordcloud_parse_variant(std::string_view word);
MaskShape wordcloud_parse_mask_shape(std::string_view word);

// The style the record names, as a whole page; the empty text when a style
// that draws words has none.
std::string wordcloud_render_variant(const WordcloudOptions& o);

std::string wordcloud_render_basic(const WordcloudOptions& o);
std::string wordcloud_render_image_mask(const WordcloudOptions& o);
std::string wordcloud_render_datamap(const WordcloudOptions& o);
std::string wordcloud_render_graph(const WordcloudOptions& o);
std::string wordcloud_render_pack(const WordcloudOptions& o);
std::string wordcloud_render_context(const WordcloudOptions& o);
std::string wordcloud_render_neuron(const WordcloudOptions& o);

}  // namespace zq::plot
