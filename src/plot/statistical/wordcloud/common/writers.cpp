/*
 * Builds a cloud's SVG text in the page's output string. The put functions write at a raw pointer
 * and return the position after their text; several begin by closing the attribute quote left open
 * before them, so they chain only in a fitting order. MarkWriter hands out such a pointer with
 * begin and takes it back with end, while the words themselves go through its xml call. A style
 * begins the page, writes the header, title and marks, then wraps the page.
 */
#include "plot/statistical/wordcloud/common/writers.hpp"

#include <algorithm>

#include "plot/default/common.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

uint32_t wordcloud_backdrop(std::string_view background) {
  return css_colour(background).value_or(kDefaultPageBackground);
}

void wordcloud_write_svg_header(std::string& out, int32_t width, int32_t height, std::string_view background) {
  svg_open_root(out, width, height);
  // svg_open_root leaves the root's start tag open, so this literal has to close it first.
  out.append("><rect width=\"100%\" height=\"100%\" fill=\"");
  append_xml_escaped(out, background);
  out.append("\"/>");
}

void wordcloud_write_title(std::string& out, int32_t width, std::string_view title, std::string_view colour,
                           std::string_view background) {
  if (title.empty()) return;
  out.append("<text x=\"");
  push_int(out, width / 2);
  out.append("\" y=\"24\" text-anchor=\"middle\"");
  push_font(out, style_record().title.font);
  out.append(" fill=\"");
  const uint32_t behind = wordcloud_backdrop(background);
  const std::optional<uint32_t> ink = css_colour(colour);
  // Only a colour that can be read and falls short of the contrast is replaced; one css_colour
  // cannot read has no measurable contrast and is written as it stands.
  if (ink && contrast_ratio(*ink, behind) < kDataTextContrast) push_colour(out, kTitleText.on(behind));
  else out.append(colour);
  out.append("\">");
  append_fitted_title(out, title, width / 2, width, style_record().title.font.size);
  out.append("</text>");
}

char* put_word_length(char* p, const PlacedWord& word) {
  p = put_lit(p, "\" textLength=\"");
  // A box 108 wide gives a length of 100; one narrower than the margin gives 0, as a negative
  // textLength is invalid in SVG.
  p = put_fixed2(p, std::max(word.width - kWordBoxMargin, 0.0));
  return put_lit(p, "\" lengthAdjust=\"spacingAndGlyphs");
}

char* put_label_length(char* p, const LabelSpot& spot) {
  p = put_lit(p, "\" textLength=\"");
  p = put_fixed2(p, spot.length);
  return put_lit(p, "\" lengthAdjust=\"spacingAndGlyphs");
}

char* put_label_spot(char* p, const LabelSpot& spot) {
  p = put_lit(p, " x=\"");
  p = put_fixed2(p, spot.x);
  p = put_lit(p, "\" y=\"");
  p = put_fixed2(p, spot.y);
  p = put_lit(p, "\" text-anchor=\"middle\" dominant-baseline=\"central\"");
  p = put_font(p, kWordFont);
  p = put_lit(p, " font-size=\"");
  p = put_fixed2(p, spot.size);
  return put_label_length(p, spot);
}

char* put_weight_share(char* p, double weight, double total) {
  p = put_lit(p, "\" data-kv-Pct=\"");
  // A weight of 10 in a total of 40 gives 25. A NaN total, which one NaN weight is enough to
  // cause, also fails the test and gives 0.
  p = put_value_text(p, total > 0 ? weight / total * 100 : 0.0);
  return put_lit(p, "%");
}

void wordcloud_write_word_data(MarkWriter& w, const WordSelection& s, size_t k) {
  char* p = w.begin(64);
  p = put_lit(p, " data-idx=\"");
  p = put_u64(p, k);
  p = put_lit(p, "\" data-lbl=\"");
  w.end(p);
  w.xml(s.words[k]);
  p = w.begin(96);
  p = put_lit(p, "\" data-v=\"");
  p = put_kept_data_value(p, s.weights[k]);
  p = put_weight_share(p, s.weights[k], s.total_weight);
  *p++ = '"';
  w.end(p);
}

void wordcloud_write_words(std::string& out, std::span<const PlacedWord> placed, const WordSelection& s,
                           std::span<const uint32_t> palette, std::string_view background) {
  const uint32_t behind = wordcloud_backdrop(background);
  DataInk ink;
  MarkWriter w(out);
  for (const PlacedWord& pw : placed) {
    // Placement may pass over words, so the position in placed is not the position in the
    // selection.
    const size_t k = pw.index;
    w.lit("<text");
    wordcloud_write_word_data(w, s, k);
    char* p = w.begin(384);
    p = put_lit(p, " x=\"");
    p = put_fixed2(p, pw.x + pw.width * 0.5);
    p = put_lit(p, "\" y=\"");
    // This is the text's baseline: a box made for size 20 without a head is 30 high, which puts it
    // 21.6 below the top.
    p = put_fixed2(p, pw.y + pw.height * 0.72);
    p = put_lit(p, "\" text-anchor=\"middle\"");
    p = put_font_family(p, kWordFont.family);
    p = put_lit(p, " font-size=\"");
    p = put_fixed2(p, pw.size);
    p = put_word_length(p, pw);
    p = put_lit(p, "\" font-weight=\"");
    p = put_int(p, kWordFont.weight);
    p = put_lit(p, "\" fill=\"#");
    // The colour follows the word's place in the sort-ordered lists, not its drawing rank: if
    // order[0] is 3, the first word drawn takes colour 3.
    p = put_hex6(p, ink.on(palette_colour(palette, s.order[k]), behind));
    p = put_lit(p, "\" style=\"cursor:pointer\">");
    w.end(p);
    w.xml(s.words[k]);
    w.lit("</text>");
  }
}

ChartCanvas wordcloud_begin_page(const WordcloudOptions& o, size_t svg_bytes) {
  ChartCanvas page;
  canvas_begin(page, o.title, svg_bytes);
  return page;
}

std::string wordcloud_wrap_page(const WordcloudOptions& o, ChartCanvas& page) {
  return canvas_finish(page, hover_json_in_order(o.hover_items, DrawOrder{}, 0));
}

std::string wordcloud_wrap_page(const WordcloudOptions& o, ChartCanvas& page, const WordSelection& s) {
  DrawOrder order;
  order.identity = false;
  // With input {2, 0, 1}, data-idx 0 shows the caller's card 2. The permutation covers the whole
  // selection, so words that found no place do not shift the cards after them.
  order.perm = s.input;
  return canvas_finish(page, hover_json_in_order(o.hover_items, order, s.input.size()));
}

}  // namespace zq::plot
