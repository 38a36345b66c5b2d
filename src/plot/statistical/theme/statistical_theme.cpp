/*
 * Holds the colours and glow settings of the dark themes and turns a chosen theme into CSS rules
 * and SVG filter definitions. A word is parsed to a theme, the theme finds its record, and the
 * page functions build the text from that record and the page's id. The style block refers to the
 * filters by id while the definitions declare them, so both take their ids from
 * theme_mark_filter_id and the "-f" suffix. A 3D page takes a separate set of rules without SVG
 * filters.
 */
#include "plot/statistical/theme/statistical_theme.hpp"

#include "core/text/digit_writers.hpp"

namespace zq::plot {

using text::push_u64;

namespace {

using Flood = ThemeFlood;

// The frame's colours of the themes with light text rules.
constexpr ThemeFrameInks kLightFrame = {"#dce8f5", "#6b8aaa", "#1f3250", "#0e1e35", "#1a2e48"};

// A 3D scene's canvas keeps its colours ("none"), so that every mark shows
// the hue its legend or colour bar names.
constexpr ThemeRecord kThemes[] = {
    {StatisticalTheme::Deluxe, "deluxe", "#060d1c", "drop-shadow(0 0 8px rgba(0,200,255,0.5))", kLightFrame,
     {"#000510", "0.88"}, "3", "1.5", {"#88eeff", "0.9"}, {"#000510", "0.9"},
     "0 0 0 1px rgba(0,200,255,0.18),0 0 60px rgba(0,180,255,0.5),0 0 120px rgba(0,80,200,0.25)", "none",
     "rgba(0,200,255,0.12)", "rgba(0,60,180,0.09)"},
    {StatisticalTheme::Prism, "prism", "#0d001a", "drop-shadow(0 0 6px rgba(200,80,255,0.45))", std::nullopt,
     {"#0a001a", "0.88"}, "3", "1", {"#ffffff", "0.9"}, {"#0a001a", "0.9"},
     "0 0 0 1px rgba(200,80,255,0.18),0 0 55px rgba(180,60,255,0.55)", "none", "rgba(200,80,255,0.13)",
     "rgba(100,0,200,0.1)"},
    {StatisticalTheme::Aurora, "aurora", "#01060f", "drop-shadow(0 0 6px rgba(80,170,255,0.4))", kLightFrame,
     {"#000408", "0.9"}, "3", "1.5", {"#aaddff", "0.85"}, {"#000408", "0.92"},
     "0 0 0 1px rgba(80,170,255,0.16),0 0 50px rgba(80,160,255,0.5),0 0 100px rgba(40,80,200,0.22)", "none",
     "rgba(100,180,255,0.11)", "rgba(60,100,220,0.09)"},
    {StatisticalTheme::Inferno, "inferno", "#080000", "drop-shadow(0 0 5px rgba(160,40,0,0.45))", kLightFrame,
     {"#060000", "0.9"}, "4", "2", {"#ffcc44", "0.85"}, {"#060000", "0.92"},
     "0 0 0 1px rgba(200,50,0,0.22),0 0 55px rgba(180,40,0,0.6),0 0 110px rgba(100,15,0,0.3)", "none",
     "rgba(220,80,10,0.13)", "rgba(120,20,0,0.1)"},
    {StatisticalTheme::Frost, "frost", "#000c1a", "drop-shadow(0 0 7px rgba(100,200,255,0.45))", kLightFrame,
     {"#000510", "0.9"}, "3", "1", {"#f0f8ff", "0.9"}, {"#000510", "0.92"},
     "0 0 0 1px rgba(120,210,255,0.2),0 0 60px rgba(100,200,255,0.55),0 0 120px rgba(50,130,220,0.28)", "none",
     "rgba(140,220,255,0.13)", "rgba(60,130,230,0.1)"},
};

// Small builder for filter primitives with single-quoted attributes.
struct F {
  // The methods append to this one string in call order. A filter stage can only use results named
  // by earlier stages, so the order of calls is the order of the drawing steps.
  std::string s;
  // The region reaches beyond the mark, by 20% of its box on each side for bars and 30% otherwise,
  // because anything a filter paints outside its region is cut off. Asking for sRGB replaces SVG's
  // default of linearRGB, so colours are blended on the values as written.
  void open(std::string_view id, bool bar) {
    s += "<filter id='";
    s += id;
    s += bar ? "' x='-20%' y='-20%' width='140%' height='140%'" : "' x='-30%' y='-30%' width='160%' height='160%'";
    s += " color-interpolation-filters='sRGB'>";
  }
  void close() { s += "</filter>"; }
  void composite(std::string_view in, std::string_view in2, std::string_view op, std::string_view result) {
    s += "<feComposite in='";
    s += in;
    s += "' in2='";
    s += in2;
    s += "' operator='";
    s += op;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  void blur(std::string_view in, std::string_view sd, std::string_view result) {
    s += "<feGaussianBlur in='";
    s += in;
    s += "' stdDeviation='";
    s += sd;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  void blend(std::string_view in, std::string_view in2, std::string_view mode, std::string_view result) {
    s += "<feBlend in='";
    s += in;
    s += "' in2='";
    s += in2;
    s += "' mode='";
    s += mode;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  void offset(std::string_view in, std::string_view dx, std::string_view dy, std::string_view result) {
    s += "<feOffset in='";
    s += in;
    s += "' dx='";
    s += dx;
    s += "' dy='";
    s += dy;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  // A flood paints the whole filter region, so it needs a composite afterwards to cut it to a
  // shape.
  void flood(const Flood& f, std::string_view result) {
    s += "<feFlood flood-color='";
    s += f.colour;
    s += "' flood-opacity='";
    s += f.opacity;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  // Offset, blur 4, flood, clip: the drop shadow; then shadow under the lit mark.
  void shadow_and_merge(std::string_view dx, const Flood& f) {
    // Expects an earlier stage to have named its result "lit". The shifted copy "so" is blurred
    // into "sb", and the flood "sf" is kept only where "sb" has alpha, which makes the coloured
    // "shadow".
    offset("lit", dx, "4", "so");
    blur("so", "4", "sb");
    flood(f, "sf");
    composite("sf", "sb", "in", "shadow");
    // Merge nodes are painted in order, so "lit" lies over its shadow. This has to be the last
    // stage, because a filter shows the result of its final primitive.
    s += "<feMerge><feMergeNode in='shadow'/><feMergeNode in='lit'/></feMerge>";
  }
};

// The theme's glow under a mark: the mark itself ("lit") is drawn as it is.
// No stage of the filter recolours, displaces or textures the mark: its
// colour tells a value or names a series, and its legend swatch or colour
// bar, drawn without the filter, must show the same colour.
void glow_under(F& f, std::string_view dx, const Flood& shadow) {
  // An offset of zero changes nothing; it only gives the source the name "lit" that
  // shadow_and_merge reads.
  f.s += "<feOffset in='SourceGraphic' dx='0' dy='0' result='lit'/>";
  f.shadow_and_merge(dx, shadow);
}

// Top edge strip: alpha minus alpha shifted down, blurred and flooded.
void top_edge(F& f, std::string_view shift, std::string_view blur, const Flood& fl) {
  f.offset("SourceAlpha", "0", shift, "ao");
  // "out" keeps the alpha that the lowered copy does not cover: with a shift of 3, a strip 3 units
  // high along the top edge.
  f.composite("SourceAlpha", "ao", "out", "e0");
  f.blur("e0", blur, "eb");
  f.flood(fl, "ef");
  f.composite("ef", "eb", "in", "edge");
}

std::string scoped_css(const ThemeRecord& th, std::string_view scope, std::string_view mark_id, std::string_view bar_id) {
  // With the scope "zq-t-deluxe" this is ".zq-t-deluxe", put before each selector so that the
  // rules stay inside pages whose wrapper carries that class.
  std::string S = ".";
  S += scope;
  std::string css;
  css += S + "{background:" + std::string(th.background) + "!important;border-radius:12px}";
  css += S + " .zq-bg{fill:" + std::string(th.background) + "!important}";
  // The leading space in each entry makes it a descendant of the scope. Rectangles are absent
  // because they take the bar filter in a rule of their own.
  static constexpr std::string_view round_marks[] = {
      " svg circle[data-idx]",   " svg ellipse[data-idx]",     " svg path[data-idx]",     " svg polygon[data-idx]",
      " svg polyline[data-idx]", " svg circle[data-series]",   " svg path[data-series]",  " svg g[data-series] polygon",
      " svg g[data-series] path", " svg g[data-series] circle"};
  bool first = true;
  for (std::string_view sel : round_marks) {
    if (!first) css += ",";
    first = false;
    // A comma starts a new, independent selector, so the scope is repeated for each one; otherwise
    // the later ones would match marks across the whole document.
    css += S;
    css += sel;
  }
  // CSS applies the list from left to right: the SVG filter runs first and the drop shadow then
  // falls from its result.
  css += "{filter:url(#" + std::string(mark_id) + ") " + std::string(th.filter_css) + "!important}";
  css += S + " svg rect[data-idx]{filter:url(#" + std::string(bar_id) + ") " + std::string(th.filter_css) +
         "!important}";
  // The other texts were written against the theme's background by their
  // renderers (and those on marks against the mark): no rule for every text.
  if (const auto& f = th.frame) {
    // Prism has no frame colours, so this block adds nothing for it and its texts and lines stay
    // as drawn.
    css += S + " .zq-ttl{fill:" + std::string(f->title) + "!important}";
    css += S + " .zq-yt," + S + " .zq-xt," + S + " .zq-xl," + S + " .zq-yl{fill:" + std::string(f->ticks) +
           "!important}";
    css += S + " .zq-ax-x," + S + " .zq-ax-y{stroke:" + std::string(f->axes) + "!important}";
    css += S + " .zq-gl{stroke:" + std::string(f->grid) + "!important}";
    css += S + " svg line:not([data-idx]){stroke:" + std::string(f->lines) + "!important}";
  }
  return css;
}

}  // namespace

StatisticalTheme parse_theme_name(std::string_view w) {
  // The bounds are the shortest and longest words in the table, "ice" with 3 bytes and "volcanic"
  // or "blizzard" with 8. A longer word added below would be turned away here until the limit is
  // raised.
  if (w.size() < 3 || w.size() > 8) return StatisticalTheme::None;
  struct Word {
    std::string_view word;
    StatisticalTheme theme;
  };
  static constexpr Word words[] = {
      {"neon", StatisticalTheme::Deluxe},    {"dark", StatisticalTheme::Deluxe},     {"deluxe", StatisticalTheme::Deluxe},
      {"premium", StatisticalTheme::Deluxe}, {"prism", StatisticalTheme::Prism},     {"glass", StatisticalTheme::Prism},
      {"crystal", StatisticalTheme::Prism},  {"rainbow", StatisticalTheme::Prism},   {"space", StatisticalTheme::Aurora},
      {"aurora", StatisticalTheme::Aurora},  {"cosmic", StatisticalTheme::Aurora},   {"nebula", StatisticalTheme::Aurora},
      {"galaxy", StatisticalTheme::Aurora},  {"fire", StatisticalTheme::Inferno},    {"lava", StatisticalTheme::Inferno},
      {"ember", StatisticalTheme::Inferno},  {"inferno", StatisticalTheme::Inferno}, {"volcanic", StatisticalTheme::Inferno},
      {"ice", StatisticalTheme::Frost},      {"frost", StatisticalTheme::Frost},     {"arctic", StatisticalTheme::Frost},
      {"winter", StatisticalTheme::Frost},   {"blizzard", StatisticalTheme::Frost},
  };
  // The match is exact and case-sensitive: "Neon" finds nothing and gives None.
  for (const Word& x : words)
    if (x.word == w) return x.theme;
  return StatisticalTheme::None;
}

const ThemeRecord* theme_record(StatisticalTheme t) {
  // The table has no row for None, hence the minus one: Frost is 5 and sits at index 4. The rows
  // must therefore keep the order of the enum.
  return t == StatisticalTheme::None ? nullptr : &kThemes[static_cast<int>(t) - 1];
}

std::string_view statistical_theme_name(StatisticalTheme t) {
  // None is sorted out first because theme_record returns null for it.
  return t == StatisticalTheme::None ? std::string_view{} : theme_record(t)->name;
}

std::string_view statistical_theme_background(StatisticalTheme t) {
  return t == StatisticalTheme::None ? std::string_view{} : theme_record(t)->background;
}

std::string statistical_theme_mark_filter(StatisticalTheme t, std::string_view id) {
  if (t == StatisticalTheme::None) return {};
  F f;
  f.open(id, false);
  glow_under(f, "2", theme_record(t)->mark_shadow);
  f.close();
  // A member of a local object is not moved on return by itself, so without std::move the text
  // would be copied.
  return std::move(f.s);
}

std::string statistical_theme_bar_filter(StatisticalTheme t, std::string_view id) {
  if (t == StatisticalTheme::None) return {};
  F f;
  std::string bar_id(id);
  // theme_page_style adds the same "-f" for the rule on rectangles; if the two differed, the rule
  // would point at a filter that does not exist. Mark id "deluxe-p7" gives "deluxe-p7-f".
  bar_id += "-f";
  f.open(bar_id, true);
  // A light strip along the bar's top edge, laid over the bar in screen
  // mode: the bar's own colour stays everywhere below it.
  const ThemeRecord& p = *theme_record(t);
  // The order is fixed by the result names: this leaves "edge", the blend turns it into "lit", and
  // the shadow is built from "lit".
  top_edge(f, p.edge_shift, p.edge_blur, p.edge);
  // Screen never darkens, and where the strip is transparent the bar passes through unchanged.
  f.blend("edge", "SourceGraphic", "screen", "lit");
  f.shadow_and_merge("1", p.bar_shadow);
  f.close();
  return std::move(f.s);
}

std::string theme_scope_class(const ThemeRecord& th) {
  std::string scope = "zq-t-";
  scope.append(th.name);
  return scope;
}

std::string theme_mark_filter_id(const ThemeRecord& th, uint64_t page_id) {
  // Named after the page's wrapper (zqp7 gives deluxe-p7), so that two
  // pages shown in one document keep their own filters.
  std::string id(th.name);
  id.append("-p");
  push_u64(id, page_id);
  return id;
}

std::string theme_page_style(const ThemeRecord& th, uint64_t page_id) {
  const std::string mark_id = theme_mark_filter_id(th, page_id);
  // The ids handed over here must equal those in theme_svg_defs for the same page, so both
  // functions need the same page_id.
  return scoped_css(th, theme_scope_class(th), mark_id, mark_id + "-f");
}

std::string theme_svg_defs(const ThemeRecord& th, uint64_t page_id) {
  const std::string mark_id = theme_mark_filter_id(th, page_id);
  // Both functions get the plain mark id; the bar filter adds its own suffix, so adding it here
  // would double it.
  return "<defs>" + statistical_theme_mark_filter(th.id, mark_id) + statistical_theme_bar_filter(th.id, mark_id) +
         "</defs>";
}

std::string theme_scene_style(const ThemeRecord& th) {
  // These rules are not scoped by a theme class: they address body and .c3w directly and so act on
  // the whole document.
  std::string css = "body{background:";
  css.append(th.background).append("!important}.c3w{box-shadow:").append(th.scene_shadow);
  css.append("!important}.c3w canvas{filter:").append(th.scene_canvas);
  // The pseudo-element needs a content value, even an empty one, to be generated at all. It is
  // stretched over the wrapper to carry the two corner glows.
  css.append(
      "!important}.c3w::after{content:'';position:absolute;inset:0;border-radius:12px;background:radial-gradient("
      "ellipse at 22% 22%,");
  css.append(th.scene_glow1).append(" 0%,transparent 55%),radial-gradient(ellipse at 78% 78%,").append(th.scene_glow2);
  // The glow layer lies above the canvas, so pointer-events:none is what lets mouse and touch
  // input reach the scene beneath it.
  css.append(" 0%,transparent 52%);pointer-events:none;z-index:1}");
  return css;
}

}  // namespace zq::plot
