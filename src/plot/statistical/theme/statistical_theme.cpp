#include "plot/statistical/theme/statistical_theme.hpp"

#include "html/page.hpp"

namespace zq::plot {

using html::replace_all;
using html::replace_first;

namespace {

struct Flood {
  std::string_view colour, opacity;
};

// A theme restyles a page without changing what its colours say: the CSS
// filter of the marks is only a glow around them, and a 3D scene's canvas
// keeps its colours ("none"), so that every mark shows the hue its legend
// or colour bar names.
struct ThemeInfo {
  std::string_view name, background, filter_css;
  bool light_text;
  std::string_view shadow3d, canvas3d, glow1, glow2;
};

constexpr ThemeInfo kThemes[] = {
    {"deluxe", "#060d1c", "drop-shadow(0 0 8px rgba(0,200,255,0.5))", true,
     "0 0 0 1px rgba(0,200,255,0.18),0 0 60px rgba(0,180,255,0.5),0 0 120px rgba(0,80,200,0.25)",
     "none", "rgba(0,200,255,0.12)", "rgba(0,60,180,0.09)"},
    {"prism", "#0d001a", "drop-shadow(0 0 6px rgba(200,80,255,0.45))", false,
     "0 0 0 1px rgba(200,80,255,0.18),0 0 55px rgba(180,60,255,0.55)",
     "none", "rgba(200,80,255,0.13)",
     "rgba(100,0,200,0.1)"},
    {"aurora", "#01060f", "drop-shadow(0 0 6px rgba(80,170,255,0.4))", true,
     "0 0 0 1px rgba(80,170,255,0.16),0 0 50px rgba(80,160,255,0.5),0 0 100px rgba(40,80,200,0.22)",
     "none", "rgba(100,180,255,0.11)", "rgba(60,100,220,0.09)"},
    {"inferno", "#080000", "drop-shadow(0 0 5px rgba(160,40,0,0.45))", true,
     "0 0 0 1px rgba(200,50,0,0.22),0 0 55px rgba(180,40,0,0.6),0 0 110px rgba(100,15,0,0.3)",
     "none", "rgba(220,80,10,0.13)", "rgba(120,20,0,0.1)"},
    {"frost", "#000c1a", "drop-shadow(0 0 7px rgba(100,200,255,0.45))", true,
     "0 0 0 1px rgba(120,210,255,0.2),0 0 60px rgba(100,200,255,0.55),0 0 120px rgba(50,130,220,0.28)",
     "none", "rgba(140,220,255,0.13)", "rgba(60,130,230,0.1)"},
};

const ThemeInfo& info(StatisticalTheme t) { return kThemes[static_cast<int>(t) - 1]; }

// Small builder for filter primitives with single-quoted attributes.
struct F {
  std::string s;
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
    offset("lit", dx, "4", "so");
    blur("so", "4", "sb");
    flood(f, "sf");
    composite("sf", "sb", "in", "shadow");
    s += "<feMerge><feMergeNode in='shadow'/><feMergeNode in='lit'/></feMerge>";
  }
};

// The theme's glow under a mark: the mark itself ("lit") is drawn as it is.
// No stage of the filter recolours, displaces or textures the mark: its
// colour tells a value or names a series, and its legend swatch or colour
// bar, drawn without the filter, must show the same colour.
void glow_under(F& f, std::string_view dx, const Flood& shadow) {
  f.s += "<feOffset in='SourceGraphic' dx='0' dy='0' result='lit'/>";
  f.shadow_and_merge(dx, shadow);
}

// Top edge strip: alpha minus alpha shifted down, blurred and flooded.
void top_edge(F& f, std::string_view shift, std::string_view blur, const Flood& fl) {
  f.offset("SourceAlpha", "0", shift, "ao");
  f.composite("SourceAlpha", "ao", "out", "e0");
  f.blur("e0", blur, "eb");
  f.flood(fl, "ef");
  f.composite("ef", "eb", "in", "edge");
}

struct BarParams {
  std::string_view shift, edge_blur;
  Flood edge, shadow;
};

const BarParams& bar_params(StatisticalTheme t) {
  static constexpr BarParams deluxe = {"3", "1.5", {"#88eeff", "0.9"}, {"#000510", "0.9"}};
  static constexpr BarParams prism = {"3", "1", {"#ffffff", "0.9"}, {"#0a001a", "0.9"}};
  static constexpr BarParams aurora = {"3", "1.5", {"#aaddff", "0.85"}, {"#000408", "0.92"}};
  static constexpr BarParams inferno = {"4", "2", {"#ffcc44", "0.85"}, {"#060000", "0.92"}};
  static constexpr BarParams frost = {"3", "1", {"#f0f8ff", "0.9"}, {"#000510", "0.92"}};
  switch (t) {
    case StatisticalTheme::Deluxe: return deluxe;
    case StatisticalTheme::Prism: return prism;
    case StatisticalTheme::Aurora: return aurora;
    case StatisticalTheme::Inferno: return inferno;
    default: return frost;
  }
}

// The shadow of the round marks of each theme.
Flood mark_shadow(StatisticalTheme t) {
  switch (t) {
    case StatisticalTheme::Deluxe: return {"#000510", "0.88"};
    case StatisticalTheme::Prism: return {"#0a001a", "0.88"};
    case StatisticalTheme::Aurora: return {"#000408", "0.9"};
    case StatisticalTheme::Inferno: return {"#060000", "0.9"};
    default: return {"#000510", "0.9"};
  }
}

std::string scoped_css(const ThemeInfo& th, std::string_view scope, std::string_view mark_id, std::string_view bar_id) {
  std::string S = ".";
  S += scope;
  std::string css;
  css += S + "{background:" + std::string(th.background) + "!important;border-radius:12px}";
  css += S + " .zq-bg{fill:" + std::string(th.background) + "!important}";
  static constexpr std::string_view round_marks[] = {
      " svg circle[data-idx]",   " svg ellipse[data-idx]",     " svg path[data-idx]",     " svg polygon[data-idx]",
      " svg polyline[data-idx]", " svg circle[data-series]",   " svg path[data-series]",  " svg g[data-series] polygon",
      " svg g[data-series] path", " svg g[data-series] circle"};
  bool first = true;
  for (std::string_view sel : round_marks) {
    if (!first) css += ",";
    first = false;
    css += S;
    css += sel;
  }
  css += "{filter:url(#" + std::string(mark_id) + ") " + std::string(th.filter_css) + "!important}";
  css += S + " svg rect[data-idx]{filter:url(#" + std::string(bar_id) + ") " + std::string(th.filter_css) +
         "!important}";
  // The other texts were written against the theme's background by their
  // renderers (and those on marks against the mark): no rule for every text.
  if (th.light_text) {
    css += S + " .zq-ttl{fill:#dce8f5!important}";
    css += S + " .zq-yt," + S + " .zq-xt," + S + " .zq-xl," + S + " .zq-yl{fill:#6b8aaa!important}";
    css += S + " .zq-ax-x," + S + " .zq-ax-y{stroke:#1f3250!important}";
    css += S + " .zq-gl{stroke:#0e1e35!important}";
    css += S + " svg line:not([data-idx]){stroke:#1a2e48!important}";
  }
  return css;
}

}  // namespace

StatisticalTheme parse_theme_name(std::string_view w) {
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
  for (const Word& x : words)
    if (x.word == w) return x.theme;
  return StatisticalTheme::None;
}

std::string_view statistical_theme_name(StatisticalTheme t) {
  return t == StatisticalTheme::None ? std::string_view{} : info(t).name;
}

std::string_view statistical_theme_background(StatisticalTheme t) {
  return t == StatisticalTheme::None ? std::string_view{} : info(t).background;
}

std::string statistical_theme_mark_filter(StatisticalTheme t, std::string_view id) {
  if (t == StatisticalTheme::None) return {};
  F f;
  f.open(id, false);
  glow_under(f, "2", mark_shadow(t));
  f.close();
  return std::move(f.s);
}

std::string statistical_theme_bar_filter(StatisticalTheme t, std::string_view id) {
  if (t == StatisticalTheme::None) return {};
  F f;
  std::string bar_id(id);
  bar_id += "-f";
  f.open(bar_id, true);
  // A light strip along the bar's top edge, laid over the bar in screen
  // mode: the bar's own colour stays everywhere below it.
  const BarParams& p = bar_params(t);
  top_edge(f, p.shift, p.edge_blur, p.edge);
  f.blend("edge", "SourceGraphic", "screen", "lit");
  f.shadow_and_merge("1", p.shadow);
  f.close();
  return std::move(f.s);
}

std::string apply_statistical_theme(std::string page, std::string_view word) {
  StatisticalTheme t = parse_theme_name(word);
  if (t == StatisticalTheme::None) return page;
  const ThemeInfo& th = info(t);

  if (page.find("class=\"c3w\"") != std::string::npos) {
    std::string css = "body{background:";
    css.append(th.background).append("!important}.c3w{box-shadow:").append(th.shadow3d);
    css.append("!important}.c3w canvas{filter:").append(th.canvas3d);
    css.append(
        "!important}.c3w::after{content:'';position:absolute;inset:0;border-radius:12px;background:radial-gradient("
        "ellipse at 22% 22%,");
    css.append(th.glow1).append(" 0%,transparent 55%),radial-gradient(ellipse at 78% 78%,").append(th.glow2);
    css.append(" 0%,transparent 52%);pointer-events:none;z-index:1}");
    size_t at = page.find("</style>");
    if (at != std::string::npos) page.insert(at, css);
    return page;
  }

  std::string id_text = "zq-0";
  if (size_t at = page.find("id=\"zq"); at != std::string::npos) {
    size_t begin = at + 4;
    size_t close = page.find('"', begin);
    if (close != std::string::npos) {
      id_text = page.substr(begin, close - begin);
    }
  }
  std::string_view rest = id_text;
  while (rest.substr(0, 2) == "zq") rest.remove_prefix(2);
  std::string mark_id(th.name);
  mark_id.append("-").append(rest);
  std::string bar_id = mark_id + "-f";
  std::string scope = "zq-t-";
  scope.append(th.name);

  std::string css = scoped_css(th, scope, mark_id, bar_id);
  std::string attr = "id=\"" + id_text + "\"";
  replace_all(page, attr, attr + " class=\"" + scope + "\"");
  replace_first(page, "</title>", "</title><style>" + css + "</style>");
  replace_first(page, "</svg>",
                "<defs>" + statistical_theme_mark_filter(t, mark_id) + statistical_theme_bar_filter(t, mark_id) +
                    "</defs></svg>");
  std::string ref = "filter=\"url(#" + mark_id + ")\"";
  replace_all(page, "filter=\"url(#dlxgf)\"", ref);
  replace_all(page, "filter=\"url(#prsf)\"", ref);
  return page;
}

}  // namespace zq::plot
