// Each word in a circle whose area grows with its weight, the circles packed
// on a spiral around the band centre, heaviest first.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/css_colour.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

struct PackedCircle {
  double cx, cy, r;
  size_t index;
};

}  // namespace

std::string wordcloud_render_pack(const WordcloudOptions& o) {
  const std::optional<WordSelection> s = wordcloud_select_words(o);
  if (!s) return {};
  const double W = o.width, H = o.height, T = s->top;
  const size_t n = s->words.size();

  double wmax = 0;
  for (double w : s->weights)
    if (w > wmax) wmax = w;
  const double norm = wmax < 1 ? 1.0 : wmax;
  const double scale = 0.16 * std::min(W, H - T) - 12;

  const double bx = W / 2, by = T + (H - T) / 2;
  const SpiralWalk spiral(0.11204507993669433, 0.32, 0.82, 1.5 * std::max(W, H));
  // A circle of radius r >= 0 inside the band has its centre at least r from
  // the band's edges (one pixel of slack for rounding); a centre inside a
  // placed circle collides with it.
  CandidateCentres centres(spiral, bx, by, 1, T + 1, W - 1, H - 1);
  std::vector<PackedCircle> placed;
  placed.reserve(n);
  CellGrid grid(0, T, W, H - T);
  for (size_t k = 0; k < n; ++k) {
    const double r = std::pow(s->weights[k] / norm, 0.5) * scale + 12;
    double px = bx, py = by;
    auto try_at = [&](double cx, double cy) {
      if (!(cx - r >= 2 && cy - r >= T + 2 && cx + r <= W - 2 && cy + r <= H - 2)) return false;
      const bool hit = grid.visit(cx - r, cy - r, 2 * r, 2 * r, [&](uint32_t id) {
        const PackedCircle& q = placed[id];
        const double ex = cx - q.cx, ey = cy - q.cy;
        return q.r + r + 2.5 > std::sqrt(ex * ex + ey * ey);
      });
      if (hit) return false;
      px = cx;
      py = cy;
      return true;
    };
    bool found = false;
    if (r >= 0) {
      for (uint32_t i : centres.live())
        if (try_at(centres.x(i), centres.y(i))) {
          found = true;
          break;
        }
    } else if (!std::isnan(r)) {  // a NaN radius is never inside: nothing to try
      for (size_t i = 0; i < spiral.table_size() && !found; ++i) found = try_at(bx + spiral.dx(i), by + spiral.dy(i));
    }
    // A circle without a free place is left out (the first circle excepted):
    // dropped at the band centre it would hide the words there.
    if (!found && !placed.empty()) continue;
    const auto id = static_cast<uint32_t>(placed.size());
    placed.push_back({px, py, r, k});
    // Stored by its reach (radius plus the gap): every circle a later
    // candidate can collide with meets the candidate's own box. A NaN
    // radius collides with nothing and is not stored.
    const double reach = r + 2.5;
    grid.insert(id, px - reach, py - reach, 2 * reach, 2 * reach);
    const double inner = r - kCentreMargin;
    if (inner > 0) {
      const double r2 = inner * inner;
      centres.drop_if([&](double x, double y) { return (x - px) * (x - px) + (y - py) * (y - py) < r2; });
    }
  }

  ChartCanvas page = wordcloud_begin_page(o, capped_reserve(n, 420, 2048));
  std::string& out = page.out;
  const std::string_view background = wordcloud_background(o, "#1a1a2e");
  // The words are white on their bubbles (at 0.82 over the background)
  // while that reads at 3:1, else dark.
  const uint32_t behind = css_colour(background).value_or(0x1a1a2e);
  MarkTextColour ink(0xffffff, 0x111827);
  wordcloud_write_svg_header(out, o.width, o.height, background);
  wordcloud_write_title(out, o.width, o.title, "#e2e8f0", background);
  {
    MarkWriter w(out);
    for (const PackedCircle& c : placed) {
      const size_t k = c.index;
      double f = 0.4 * c.r;  // limited to min_font .. 0.65 max_font; min_font wins an empty range
      if (f > 0.65 * o.max_font) f = 0.65 * o.max_font;
      if (f < o.min_font) f = o.min_font;
      // The word keeps inside its bubble: at most 0.9 of the diameter wide
      // (its box's corners then stay inside the circle), smaller where it
      // is longer; a word that would fall below 8 px is left out, its card
      // on the bubble.
      double length = text_width_drawn(s->words[k], f);
      if (length > 1.8 * c.r) {
        f *= 1.8 * c.r / length;
        length = 1.8 * c.r;
      }
      const bool worded = f >= kMinDataTextSize;
      const uint32_t colour = palette_colour(o.colours, s->order[k]);
      w.lit("<circle");
      if (!worded) wordcloud_write_word_data(w, *s, k);
      char* p = w.begin(256);
      p = put_lit(p, " cx=\"");
      p = put_fixed2(p, c.cx);
      p = put_lit(p, "\" cy=\"");
      p = put_fixed2(p, c.cy);
      p = put_lit(p, "\" r=\"");
      p = put_fixed2(p, c.r);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" fill-opacity=\"0.82\" stroke=\"rgba(255,255,255,0.18)\" stroke-width=\"1\"");
      if (!worded) {
        p = put_lit(p, " style=\"cursor:pointer\"/>");
        w.end(p);
        continue;
      }
      p = put_lit(p, "/><text");
      w.end(p);
      wordcloud_write_word_data(w, *s, k);
      p = w.begin(320);
      p = put_lit(p, " x=\"");
      p = put_fixed2(p, c.cx);
      p = put_lit(p, "\" y=\"");
      p = put_fixed2(p, c.cy + 0.38 * f);
      p = put_lit(p, "\" text-anchor=\"middle\"");
      p = put_font(p, kWordFont);
      p = put_lit(p, " font-size=\"");
      p = put_fixed2(p, f);
      p = put_label_length(p, LabelSpot{c.cx, c.cy, f, length});
      p = ink.on(mix_colours(behind, colour, 0.82)) == 0xffffff ? put_lit(p, "\" fill=\"rgba(255,255,255,0.92)")
                                                                 : put_lit(p, "\" fill=\"#111827");
      p = put_lit(p, "\" style=\"cursor:pointer\">");
      w.end(p);
      w.xml(s->words[k]);
      w.lit("</text>");
    }
  }
  return wordcloud_wrap_page(o, page, *s);
}

}  // namespace zq::plot
