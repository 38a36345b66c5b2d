/*
 * Draws bubbles whose fill and outline tell the sign of the size, since the radius comes from the
 * absolute size and cannot show it. The signed size also goes out as an attribute of the circle.
 * The key at the right is written after the circles from the same two colours, so it stays in step
 * with them.
 */
#include "plot/statistical/bubble/frame.hpp"
#include "plot/statistical/bubble/style.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

namespace {

// The fixed two-entry key at the right of the plot.
void write_sign_key(std::string& out, int32_t kx, uint32_t positive, uint32_t negative, uint32_t page_background) {
  // The y given here is the text's baseline: 54 lies 10 px below the top of the first 12 px
  // swatch, and the second entry repeats this 20 px lower.
  const auto text = [&](int32_t y, std::string_view word) {
    out.append("<text x=\"");
    push_int(out, sat_sum(int64_t{kx} + 18));
    out.append("\" y=\"");
    push_int(out, y);
    out.push_back('"');
    push_font(out, kBubbleKeyText.font);
    out.append(" fill=\"");
    push_colour(out, kBubbleKeyText.ink.on(page_background));
    out.append("\">");
    out.append(word);
    out.append("</text>");
  };
  out.append("<rect x=\"");
  push_int(out, kx);
  out.append("\" y=\"44\" width=\"12\" height=\"12\" fill=\"");
  push_colour(out, positive);
  out.append("\" fill-opacity=\"0.6\"/>");
  text(54, "positive");
  out.append("<rect x=\"");
  push_int(out, kx);
  out.append("\" y=\"64\" width=\"12\" height=\"12\" fill=\"");
  push_colour(out, negative);
  out.append("\" fill-opacity=\"0.25\" stroke=\"");
  push_colour(out, negative);
  out.append("\" stroke-width=\"1.5\" stroke-dasharray=\"4,3\"/>");
  text(74, "negative");
}

}  // namespace

std::string render_bubble_negative(const BubbleOptions& o) {
  std::optional<BubbleFrame> f = bubble_frame_of(o);
  if (!f) return {};
  bubble_frame_begin(*f, o, kBubbleLegendMargin);
  // A given single colour replaces the high colour for positive bubbles, while negative ones keep
  // the low colour.
  const uint32_t positive = o.color_hex != 0 ? o.color_hex : o.color_high;
  const uint32_t negative = o.color_low;
  const std::string width = fixed2_text(o.stroke_width);
  // Dashed outlines are at least 2 px wide: the default 1.5 becomes 2, and 3 stays 3.
  const std::string negative_width = fixed2_text(o.stroke_width > 2.0 ? o.stroke_width : 2.0);
  // The number form is settled once over the sizes in use, so the attribute reads alike on every
  // circle. Taking the first count() sizes is valid because the count is the shortest of x, y and
  // sizes.
  const bool sizes_fixed2 = value_text_form(o.sizes.first(f->count())).fixed2;
  {
    MarkWriter w(f->canvas.out);
    for (size_t i : f->e.order) {
      const double s = o.sizes[i];
      const BubbleExtraAttr attr{" data-s=\"", s, sizes_fixed2};
      write_bubble_start(w, *f, o, i, -1, &attr);
      write_bubble_geometry(w, *f, o, i);
      // NaN sizes take the negative style.
      if (s >= 0.0) write_bubble_paint(w, positive, "0.6", width);
      else write_bubble_paint(w, negative, "0.25", negative_width, " stroke-dasharray=\"4,3\"/>");
    }
  }
  write_sign_key(f->canvas.out, sat_sum(int64_t{o.width} - 130), positive, negative, o.page_background);
  return bubble_frame_finish(*f, o);
}

}  // namespace zq::plot
