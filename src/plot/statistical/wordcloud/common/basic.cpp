// Words on the spiral inside a mask shape (dark canvas) or an image mask
// (white canvas).
#include "plot/statistical/wordcloud/common/mask.hpp"
#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

// Shared by both mask styles, which differ only in the fit test and the two default colours. Gives
// an empty string when no words are selected.
std::string render_placed_words(const WordcloudOptions& o, const BoxFitTest& fit, std::string_view background,
                                std::string_view title_colour) {
  const std::optional<WordSelection> s = wordcloud_select_words(o);
  if (!s) return {};
  // Places the words before the page is opened; the placed words and the selection are then
  // written together.
  const std::vector<PlacedWord> placed = wordcloud_place_words(s->words, s->sizes, o.width, o.height, s->top, fit);
  ChartCanvas page = wordcloud_begin_page(o, capped_reserve(s->words.size(), 320, 2048));
  std::string& out = page.out;
  // The header, title and words must get the same resolved background, or the texts would be
  // matched to a colour other than the canvas they stand on.
  wordcloud_write_svg_header(out, o.width, o.height, wordcloud_background(o, background));
  wordcloud_write_title(out, o.width, o.title, title_colour, wordcloud_background(o, background));
  wordcloud_write_words(out, placed, *s, o.colours, wordcloud_background(o, background));
  return wordcloud_wrap_page(o, page, *s);
}

}  // namespace

// The shape is copied into the test, and the colours are a dark canvas with a white title.
std::string wordcloud_render_basic(const WordcloudOptions& o) {
  const MaskShape shape = o.shape;
  const BoxFitTest fit = [shape](double x, double y, double w, double h, double cx, double cy, double rx,
                                 double ry) { return wordcloud_shape_box_fits(shape, x, y, w, h, cx, cy, rx, ry); };
  return render_placed_words(o, fit, "#1a1a2e", "#fff");
}

std::string wordcloud_render_image_mask(const WordcloudOptions& o) {
  // Holds the options by reference, which works because this local test ends before the caller's
  // options do.
  const BoxFitTest fit = [&o](double x, double y, double w, double h, double cx, double cy, double rx, double ry) {
    return wordcloud_image_box_fits(o.mask, o.mask_width, o.mask_height, x, y, w, h, cx, cy, rx, ry);
  };
  return render_placed_words(o, fit, "#ffffff", "#0f172a");
}

}  // namespace zq::plot
