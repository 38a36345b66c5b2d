// Placed words as the nodes of a glowing network on a night-blue canvas:
// a faint halo, a bright core and the word, each node linked to its two
// nearest nodes by lines that fade with their length. The node sits in a
// row of its own above its word, inside the word's placed box: a word on a
// dot of its own colour would not read.
#include <algorithm>
#include <array>
#include <cmath>

#include "plot/statistical/wordcloud/neuron.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/wordcloud/common/writers.hpp"

namespace zq::plot {

namespace {

struct Neighbour {
  double d2 = 0;
  size_t j = 0;
};

// Nearer first, NaN distances last, ties by the lower node number: the first
// entries a stable ascending sort of the list by distance would give.
bool nearer(const Neighbour& a, const Neighbour& b) {
  if (less_nan_last(a.d2, b.d2)) return true;
  if (less_nan_last(b.d2, a.d2)) return false;
  return a.j < b.j;
}

// The halo blur and the softer core-and-word blur.
constexpr std::array<GlowFilter, 2> kNeuronGlows{{
    {"nrngf", "-60%", "-60%", "320%", "320%", "4"},
    {"nrnwf", "-80%", "-80%", "360%", "360%", "2.5"},
}};

// The row above each word that holds its node: the core's diameter and a
// pixel either side at every size.
constexpr WordHead kNodeRow{0.4, 3};
double core_radius(double size) { return std::max(0.2 * size, 1.4); }

}  // namespace

double wordcloud_link_opacity(double d, int32_t width, int32_t height) {
  double op = 1 - (d < 1 ? 1.0 : d) / (0.45 * std::max(width, height));
  if (op < 0.04) op = 0.04;
  if (op > 0.22) op = 0.22;
  return op;
}

std::string wordcloud_render_neuron(const WordcloudOptions& o) {
  const std::optional<WordSelection> s = wordcloud_select_words(o);
  if (!s) return {};
  const BoxFitTest anywhere = [](double, double, double, double, double, double, double, double) { return true; };
  const std::vector<PlacedWord> placed =
      wordcloud_place_words(s->words, s->sizes, o.width, o.height, s->top, anywhere, kNodeRow);
  const size_t n = placed.size();
  std::vector<double> cx(n), cy(n);
  for (size_t i = 0; i < n; ++i) {
    cx[i] = placed[i].x + placed[i].width * 0.5;
    cy[i] = placed[i].y + kNodeRow.at(placed[i].size) * 0.5;
  }

  ChartCanvas page = wordcloud_begin_page(o, capped_reserve(n, 800, 4096));
  std::string& out = page.out;
  wordcloud_write_svg_header(out, o.width, o.height, "#080d1a");
  svg_write_glow_defs(out, kNeuronGlows);
  wordcloud_write_title(out, o.width, o.title, "#e2e8f0", "#080d1a");
  {
    MarkWriter w(out);
    w.lit("<g id=\"nrn-edges\">");
    for (size_t i = 0; i < n; ++i) {
      // The two nearest other nodes, by one pass (a partial selection).
      Neighbour best[2];
      size_t found = 0;
      for (size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        const double dx = cx[j] - cx[i], dy = cy[j] - cy[i];
        const Neighbour e{dx * dx + dy * dy, j};
        if (found < 2) {
          best[found++] = e;
          if (found == 2 && nearer(best[1], best[0])) std::swap(best[0], best[1]);
        } else if (nearer(e, best[1])) {
          best[1] = e;
          if (nearer(best[1], best[0])) std::swap(best[0], best[1]);
        }
      }
      const uint32_t colour = palette_colour(o.colours, placed[i].index);
      for (size_t t = 0; t < found; ++t) {
        const double op = wordcloud_link_opacity(std::sqrt(best[t].d2), o.width, o.height);
        const size_t j = best[t].j;
        char* p = w.begin(256);
        p = put_lit(p, "<line x1=\"");
        p = put_fixed2(p, cx[i]);
        p = put_lit(p, "\" y1=\"");
        p = put_fixed2(p, cy[i]);
        p = put_lit(p, "\" x2=\"");
        p = put_fixed2(p, cx[j]);
        p = put_lit(p, "\" y2=\"");
        p = put_fixed2(p, cy[j]);
        p = put_lit(p, "\" stroke=\"#");
        p = put_hex6(p, colour);
        p = put_lit(p, "\" stroke-width=\"0.6\" stroke-opacity=\"");
        p = put_fixed2(p, op);
        p = put_lit(p, "\"/>");
        w.end(p);
      }
    }
    w.lit("</g><g id=\"nrn-nodes\">");
    // The words are data: each in its node's hue as light or dark as reads
    // on the night blue under its faint halo.
    constexpr uint32_t kNight = 0x080d1a;
    DataInk ink;
    for (size_t i = 0; i < n; ++i) {
      const size_t k = placed[i].index;
      const double size = placed[i].size;
      const double R = std::max(0.55 * size, 4.0);
      const uint32_t colour = palette_colour(o.colours, s->order[k]);
      char* p = w.begin(512);
      p = put_lit(p, "<circle cx=\"");
      p = put_fixed2(p, cx[i]);
      p = put_lit(p, "\" cy=\"");
      p = put_fixed2(p, cy[i]);
      p = put_lit(p, "\" r=\"");
      p = put_fixed2(p, 1.6 * R);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" fill-opacity=\"0.07\" filter=\"url(#nrngf)\"/><circle cx=\"");
      p = put_fixed2(p, cx[i]);
      p = put_lit(p, "\" cy=\"");
      p = put_fixed2(p, cy[i]);
      p = put_lit(p, "\" r=\"");
      p = put_fixed2(p, core_radius(size));
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" fill-opacity=\"0.9\" filter=\"url(#nrnwf)\"/><text");
      w.end(p);
      wordcloud_write_word_data(w, *s, k);
      p = w.begin(384);
      p = put_lit(p, " x=\"");
      p = put_fixed2(p, cx[i]);
      p = put_lit(p, "\" y=\"");
      p = put_fixed2(p, placed[i].y + placed[i].height - (size * 1.3 + 4) * 0.5 + 0.36 * size);
      p = put_lit(p, "\" text-anchor=\"middle\"");
      p = put_font_family(p, kWordFont.family);
      p = put_lit(p, " font-size=\"");
      p = put_fixed2(p, size);
      p = put_word_length(p, placed[i]);
      p = put_lit(p, "\" font-weight=\"");
      p = put_int(p, kWordFont.weight);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, ink.on(colour, blend_over(colour, 0.07, kNight)));
      p = put_lit(p, "\" filter=\"url(#nrnwf)\" style=\"cursor:pointer\">");
      w.end(p);
      w.xml(s->words[k]);
      w.lit("</text>");
    }
    w.lit("</g>");
  }
  return wordcloud_wrap_page(o, page, *s);
}

}  // namespace zq::plot
