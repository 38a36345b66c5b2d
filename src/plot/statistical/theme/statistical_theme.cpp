#include "plot/statistical/theme/statistical_theme.hpp"

#include "html/page.hpp"

namespace zq::plot {

using html::replace_all;
using html::replace_first;

namespace {

struct Light {
  std::string_view scale, constant, exponent, colour, azimuth, elevation;
};
struct Noise {
  std::string_view type, freq, octaves, seed;
};
struct Flood {
  std::string_view colour, opacity;
};

struct ThemeInfo {
  std::string_view name, background, filter_css;
  bool light_text;
  std::string_view shadow3d, canvas3d, glow1, glow2;
};

constexpr ThemeInfo kThemes[] = {
    {"deluxe", "#060d1c", "saturate(1.3) brightness(1.05) drop-shadow(0 0 8px rgba(0,200,255,0.5))", true,
     "0 0 0 1px rgba(0,200,255,0.18),0 0 60px rgba(0,180,255,0.5),0 0 120px rgba(0,80,200,0.25)",
     "saturate(1.9) hue-rotate(-20deg) brightness(0.92)", "rgba(0,200,255,0.12)", "rgba(0,60,180,0.09)"},
    {"prism", "#0d001a", "saturate(2) brightness(1.05) drop-shadow(0 0 6px rgba(200,80,255,0.45))", false,
     "0 0 0 1px rgba(200,80,255,0.18),0 0 55px rgba(180,60,255,0.55)",
     "saturate(2.2) contrast(1.08) hue-rotate(30deg) brightness(0.9)", "rgba(200,80,255,0.13)",
     "rgba(100,0,200,0.1)"},
    {"aurora", "#01060f", "brightness(1.04) drop-shadow(0 0 6px rgba(80,170,255,0.4))", true,
     "0 0 0 1px rgba(80,170,255,0.16),0 0 50px rgba(80,160,255,0.5),0 0 100px rgba(40,80,200,0.22)",
     "saturate(1.5) hue-rotate(195deg) brightness(1.0)", "rgba(100,180,255,0.11)", "rgba(60,100,220,0.09)"},
    {"inferno", "#080000", "brightness(1.04) drop-shadow(0 0 5px rgba(160,40,0,0.45))", true,
     "0 0 0 1px rgba(200,50,0,0.22),0 0 55px rgba(180,40,0,0.6),0 0 110px rgba(100,15,0,0.3)",
     "sepia(0.85) saturate(3.5) hue-rotate(-15deg) brightness(0.82)", "rgba(220,80,10,0.13)", "rgba(120,20,0,0.1)"},
    {"frost", "#000c1a", "brightness(1.06) drop-shadow(0 0 7px rgba(100,200,255,0.45))", true,
     "0 0 0 1px rgba(120,210,255,0.2),0 0 60px rgba(100,200,255,0.55),0 0 120px rgba(50,130,220,0.28)",
     "saturate(1.5) hue-rotate(185deg) brightness(1.08)", "rgba(140,220,255,0.13)", "rgba(60,130,230,0.1)"},
};

const ThemeInfo& info(StatisticalTheme t) { return kThemes[static_cast<int>(t) - 1]; }

constexpr std::string_view kDeluxeMatrix = "0.3 0.1 1.2 0 0  0.05 0.5 1.0 0 0  1.0 0.2 0.5 0 0  0 0 0 1 0";
constexpr std::string_view kAuroraMatrix =
    "0.08 0.05 0.85 0 0.03  0.03 0.38 0.55 0 0.05  0.0 0.08 1.4 0 0.1  0 0 0 1 0";
constexpr std::string_view kIceMatrix = "0.12 0 0 0 0.03  0.42 0 0 0 0.07  1.6 0 0 0 0.18  0 0 0 1 0";
constexpr std::string_view kFrostBarMatrix = "0.12 0 0 0 0.04  0.42 0 0 0 0.08  1.6 0 0 0 0.2  0 0 0 1 0";
constexpr std::string_view kLavaMatrix = "1.0 0.3 0 0 0.04  0.0 0.5 0 0 0  0.0 0 0.3 0 0  0 0 0 1 0";
constexpr Noise kMagmaNoise = {"fractalNoise", "0.028 0.055", "5", "3"};
constexpr Noise kCrustNoise = {"fractalNoise", "0.055 0.09", "3", "7"};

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
  void matrix(std::string_view in, std::string_view values, std::string_view result) {
    s += "<feColorMatrix in='";
    s += in;
    s += "' type='matrix' values='";
    s += values;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  void saturate(std::string_view in, std::string_view amount, std::string_view result) {
    s += "<feColorMatrix in='";
    s += in;
    s += "' type='saturate' values='";
    s += amount;
    s += "' result='";
    s += result;
    s += "'/>";
  }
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
  void specular(std::string_view in, const Light& l, std::string_view result) {
    s += "<feSpecularLighting in='";
    s += in;
    s += "' surfaceScale='";
    s += l.scale;
    s += "' specularConstant='";
    s += l.constant;
    s += "' specularExponent='";
    s += l.exponent;
    s += "' lighting-color='";
    s += l.colour;
    s += "' result='";
    s += result;
    s += "'><feDistantLight azimuth='";
    s += l.azimuth;
    s += "' elevation='";
    s += l.elevation;
    s += "'/></feSpecularLighting>";
  }
  void noise(const Noise& n, std::string_view result) {
    s += "<feTurbulence type='";
    s += n.type;
    s += "' baseFrequency='";
    s += n.freq;
    s += "' numOctaves='";
    s += n.octaves;
    s += "' seed='";
    s += n.seed;
    s += "' result='";
    s += result;
    s += "'/>";
  }
  void displace(std::string_view in, std::string_view map, std::string_view scale, std::string_view result) {
    s += "<feDisplacementMap in='";
    s += in;
    s += "' in2='";
    s += map;
    s += "' scale='";
    s += scale;
    s += "' xChannelSelector='R' yChannelSelector='G' result='";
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
  // Desaturated noise blended over the coloured mark, clipped.
  void texture(const Noise& n, std::string_view mode, std::string_view clip) {
    noise(n, "n");
    saturate("n", "0", "ng");
    blend("ng", "col", mode, "tex0");
    composite("tex0", clip, "in", "tex");
  }
};

struct RoundParams {
  std::string_view dome_blur;
  Light top, rim;
  Noise noise;
  Flood shadow;
};

constexpr RoundParams kRoundDeluxe = {"7",
                                      {"7", "2.0", "60", "#b0f0ff", "310", "58"},
                                      {"2", "1.0", "10", "#0044cc", "130", "10"},
                                      {"fractalNoise", "0.65 0.8", "4", "5"},
                                      {"#000510", "0.88"}};
constexpr RoundParams kRoundPrism = {"7",
                                     {"10", "2.5", "80", "#ffffff", "305", "52"},
                                     {"3", "1.2", "14", "#cc44ff", "130", "12"},
                                     {"fractalNoise", "0.55 0.7", "4", "11"},
                                     {"#0a001a", "0.88"}};
constexpr RoundParams kRoundAurora = {"8",
                                      {"6", "2.8", "100", "#cce8ff", "315", "60"},
                                      {"2", "1.0", "14", "#7744cc", "145", "10"},
                                      {"fractalNoise", "0.55 0.7", "5", "17"},
                                      {"#000408", "0.9"}};

// The colour stage of a theme on the source, clipped to it, as "col".
void colour_stage(F& f, StatisticalTheme t, bool bar) {
  switch (t) {
    case StatisticalTheme::Deluxe: f.matrix("SourceGraphic", kDeluxeMatrix, "c0"); break;
    case StatisticalTheme::Prism: f.saturate("SourceGraphic", "3.5", "c0"); break;
    case StatisticalTheme::Aurora:
      if (bar) {
        f.saturate("SourceGraphic", "0", "g0");
        f.matrix("g0", kIceMatrix, "c0");
      } else {
        f.matrix("SourceGraphic", kAuroraMatrix, "c0");
      }
      break;
    case StatisticalTheme::Frost:
      f.saturate("SourceGraphic", "0", "g0");
      f.matrix("g0", bar ? kFrostBarMatrix : kIceMatrix, "c0");
      break;
    default: break;
  }
  f.composite("c0", "SourceAlpha", "in", "col");
}

void round_filter(F& f, StatisticalTheme t, const RoundParams& p) {
  colour_stage(f, t, false);
  f.blur("SourceAlpha", p.dome_blur, "dome");
  f.specular("dome", p.top, "top");
  f.composite("top", "SourceAlpha", "in", "topc");
  f.specular("dome", p.rim, "rim");
  f.composite("rim", "SourceAlpha", "in", "rimc");
  f.texture(p.noise, "soft-light", "SourceAlpha");
  f.blend("topc", "tex", "screen", "l1");
  f.blend("rimc", "l1", "screen", "lit");
  f.shadow_and_merge("2", p.shadow);
}

void frost_mark(F& f) {
  colour_stage(f, StatisticalTheme::Frost, false);
  f.noise({"fractalNoise", "0.38 0.55", "5", "23"}, "fn");
  f.blur("SourceAlpha", "8", "dome");
  f.displace("dome", "fn", "10", "ddome");
  f.specular("ddome", {"9", "3.0", "120", "#eef8ff", "315", "68"}, "top");
  f.composite("top", "SourceAlpha", "in", "topc");
  f.specular("dome", {"3", "1.2", "20", "#5599dd", "210", "35"}, "fill");
  f.composite("fill", "SourceAlpha", "in", "rimc");
  f.saturate("fn", "0", "ng");
  f.blend("ng", "col", "soft-light", "tex0");
  f.composite("tex0", "SourceAlpha", "in", "tex");
  f.blend("topc", "tex", "screen", "l1");
  f.blend("rimc", "l1", "screen", "lit");
  f.shadow_and_merge("2", {"#000510", "0.9"});
}

// Magma noise displaces the source; the lava matrix colours it ("col").
void inferno_base(F& f, std::string_view scale) {
  f.noise(kMagmaNoise, "mn");
  f.saturate("mn", "0", "mng");
  f.displace("SourceGraphic", "mng", scale, "disp");
  f.matrix("disp", kLavaMatrix, "c0");
}

void inferno_mark(F& f) {
  inferno_base(f, "9");
  f.composite("c0", "SourceAlpha", "in", "col");
  f.noise({"turbulence", "0.012 0.02", "3", "9"}, "tn");
  f.blur("disp", "6", "db");
  f.displace("db", "tn", "8", "dome");
  f.specular("dome", {"9", "2.0", "50", "#ffe0a0", "305", "55"}, "top");
  f.composite("top", "disp", "in", "topc");
  f.specular("dome", {"4", "1.2", "9", "#cc2200", "135", "8"}, "crack");
  f.composite("crack", "disp", "in", "rimc");
  f.texture(kCrustNoise, "multiply", "disp");
  f.blend("topc", "tex", "screen", "l1");
  f.blend("rimc", "l1", "screen", "lit");
  f.shadow_and_merge("2", {"#060000", "0.9"});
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
  std::string_view edge_blur;
  Flood edge;
  Noise noise;
  Flood shadow;
};

const BarParams& bar_params(StatisticalTheme t) {
  static constexpr BarParams deluxe = {"1.5", {"#88eeff", "0.9"}, {"fractalNoise", "0.06 0.03", "3", "5"}, {"#000510", "0.9"}};
  static constexpr BarParams prism = {"1", {"#ffffff", "0.9"}, {"fractalNoise", "0.05 0.025", "3", "11"}, {"#0a001a", "0.9"}};
  static constexpr BarParams aurora = {"1.5", {"#aaddff", "0.85"}, {"fractalNoise", "0.05 0.025", "4", "17"}, {"#000408", "0.92"}};
  static constexpr BarParams frost = {"1", {"#f0f8ff", "0.9"}, {"fractalNoise", "0.05 0.025", "5", "23"}, {"#000510", "0.92"}};
  switch (t) {
    case StatisticalTheme::Deluxe: return deluxe;
    case StatisticalTheme::Prism: return prism;
    case StatisticalTheme::Aurora: return aurora;
    default: return frost;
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
  if (th.light_text) {
    css += S + " .zq-ttl{fill:#dce8f5!important}";
    css += S + " text{fill:#8aaac8!important}";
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
  F f;
  f.open(id, false);
  switch (t) {
    case StatisticalTheme::Deluxe: round_filter(f, t, kRoundDeluxe); break;
    case StatisticalTheme::Prism: round_filter(f, t, kRoundPrism); break;
    case StatisticalTheme::Aurora: round_filter(f, t, kRoundAurora); break;
    case StatisticalTheme::Frost: frost_mark(f); break;
    case StatisticalTheme::Inferno: inferno_mark(f); break;
    default: return {};
  }
  f.close();
  return std::move(f.s);
}

std::string statistical_theme_bar_filter(StatisticalTheme t, std::string_view id) {
  if (t == StatisticalTheme::None) return {};
  F f;
  std::string bar_id(id);
  bar_id += "-f";
  f.open(bar_id, true);
  if (t == StatisticalTheme::Inferno) {
    inferno_base(f, "7");
    f.composite("c0", "SourceAlpha", "in", "col");
    f.texture(kCrustNoise, "multiply", "SourceAlpha");
    top_edge(f, "4", "2", {"#ffcc44", "0.85"});
    f.blend("edge", "tex", "screen", "lit");
    f.shadow_and_merge("1", {"#060000", "0.92"});
  } else {
    const BarParams& p = bar_params(t);
    colour_stage(f, t, true);
    top_edge(f, "3", p.edge_blur, p.edge);
    f.texture(p.noise, "soft-light", "SourceAlpha");
    f.blend("edge", "tex", "screen", "lit");
    f.shadow_and_merge("1", p.shadow);
  }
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
