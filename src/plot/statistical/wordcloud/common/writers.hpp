// The writers every word-cloud style shares: SVG start tag with its
// background, the title, the placed words, and the page around the SVG.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/wordcloud/common/placement.hpp"
#include "plot/statistical/wordcloud/common/selection.hpp"
#include "plot/statistical/wordcloud/options.hpp"
#include "plot/statistical/wordcloud/style.hpp"

namespace zq::plot {

// `<svg ...>` and the full-size background rectangle (escaped colour).
void wordcloud_write_svg_header(std::string& out, int32_t width, int32_t height, std::string_view background);
// The bold centred title at (width / 2, 24) in the style's `colour` while it
// reads at 3:1 on the cloud's `background` (a caller's backdrop may be
// light where the style's is dark), else the title form that does; nothing
// for an empty title.
void wordcloud_write_title(std::string& out, int32_t width, std::string_view title, std::string_view colour,
                           std::string_view background);
// One `<text>` per placed word, in list order, each in its palette colour
// as dark or light as reads at 3:1 on `background` (the css the cloud
// paints behind the words; white where it is no plain colour).
void wordcloud_write_words(std::string& out, std::span<const PlacedWord> placed, const WordSelection& s,
                           std::span<const uint32_t> palette, std::string_view background);
// The colour behind a cloud's words: its background css, white where that
// is no plain colour.
uint32_t wordcloud_backdrop(std::string_view background);

// `" textLength="{w}" lengthAdjust="spacingAndGlyphs`: the drawn text
// stretched or squeezed to the width its placement box was tested with (the
// box less its margin), so placed words never overlap on screen whatever the
// font; the caller closes the quote.
char* put_word_length(char* p, const PlacedWord& word);
// The same for a label placed by a LabelPlacer: drawn at its spot's length.
char* put_label_length(char* p, const LabelSpot& spot);
// ` x="{x}" y="{y}" text-anchor="middle" ... font-size="{size}" textLength=...`:
// a placed label's text centred on its spot in the word font at its size and
// length; the caller closes the quote.
char* put_label_spot(char* p, const LabelSpot& spot);
// `" data-kv-Pct="{pct}%`: the word's share of the total weight (0 when the
// total is not above 0); the caller closes the quote.
char* put_weight_share(char* p, double weight, double total);
// ` data-idx="k" data-lbl="{word}" data-v="{weight}" data-kv-Pct="{pct}%"`:
// the tooltip attributes of word k of the selection.
void wordcloud_write_word_data(MarkWriter& w, const WordSelection& s, size_t k);

// The page a style writes its SVG into: the next page id and the page head
// are written first, with room for `svg_bytes` more.
ChartCanvas wordcloud_begin_page(const WordcloudOptions& o, size_t svg_bytes);
// Closes the SVG and ends the page; hover cards as given (no word order).
std::string wordcloud_wrap_page(const WordcloudOptions& o, ChartCanvas& page);
// The same with the card at data-idx k being the caller's card of word k.
std::string wordcloud_wrap_page(const WordcloudOptions& o, ChartCanvas& page, const WordSelection& s);

// The background the caller asked for, else the style's own.
inline std::string_view wordcloud_background(const WordcloudOptions& o, std::string_view fallback) {
  return o.background ? *o.background : fallback;
}

}  // namespace zq::plot
