#include "plot/statistical/theme/statistical_theme.hpp"

#include <gtest/gtest.h>

#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"

using namespace zq::plot;

namespace {

// A page drawn through the kit, in the theme the word names (none for no
// theme), with one round mark, one bar and a glow of the family's own.
struct Drawn {
  std::string page;
  uint64_t id;
};

Drawn draw_page(std::string_view word) {
  const PageStyleScope style({&kFrameStyle, theme_record(parse_theme_name(word))});
  ChartCanvas c;
  c.width = 10;
  c.height = 10;
  canvas_begin(c, "T");
  svg_open(c.out, c.width, c.height);
  c.out += "<circle data-idx=\"0\"/><rect data-idx=\"1\"/><g filter=\"url(#";
  c.out += mark_filter_id("dlxgf", c.page_id);
  c.out += ")\"/>";
  const uint64_t id = c.page_id;
  return {canvas_finish(c, "[]"), id};
}

size_t count(const std::string& s, std::string_view needle) {
  size_t n = 0;
  for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ThemeWords, Table) {
  struct Case {
    const char* word;
    StatisticalTheme theme;
  } cases[] = {
      {"neon", StatisticalTheme::Deluxe},   {"dark", StatisticalTheme::Deluxe},     {"premium", StatisticalTheme::Deluxe},
      {"glass", StatisticalTheme::Prism},   {"rainbow", StatisticalTheme::Prism},   {"galaxy", StatisticalTheme::Aurora},
      {"space", StatisticalTheme::Aurora},  {"volcanic", StatisticalTheme::Inferno}, {"fire", StatisticalTheme::Inferno},
      {"ice", StatisticalTheme::Frost},     {"blizzard", StatisticalTheme::Frost},  {"Neon", StatisticalTheme::None},
      {"neo", StatisticalTheme::None},      {"none", StatisticalTheme::None},       {"light", StatisticalTheme::None},
      {"", StatisticalTheme::None},         {"blizzards", StatisticalTheme::None},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_theme_name(c.word), c.theme) << c.word;
}

TEST(DrawnTheme, NoThemeDrawsThePlainPage) {
  // Ids differ from page to page: compare with the id written as the first page's.
  for (const char* word : {"Neon", "neo", "none", ""}) {
    const Drawn themed = draw_page(word);
    ChartCanvas c;
    c.width = 10;
    c.height = 10;
    canvas_begin(c, "T");
    svg_open(c.out, c.width, c.height);
    c.out += "<circle data-idx=\"0\"/><rect data-idx=\"1\"/><g filter=\"url(#dlxgf)\"/>";
    std::string plain = canvas_finish(c, "[]");
    const std::string from = "zqp" + std::to_string(c.page_id), to = "zqp" + std::to_string(themed.id);
    for (size_t at = plain.find(from); at != std::string::npos; at = plain.find(from, at + to.size()))
      plain.replace(at, from.size(), to);
    EXPECT_EQ(themed.page, plain) << word;
  }
}

TEST(DrawnTheme, DarkPage) {
  const auto [out, id] = draw_page("dark");
  const std::string p = "p" + std::to_string(id);
  EXPECT_NE(out.find("<div id=\"zq" + p + "\" class=\"zq-t-deluxe\" style="), std::string::npos);
  EXPECT_NE(out.find("</title><style>.zq-t-deluxe{background:#060d1c!important;border-radius:12px}"
                     ".zq-t-deluxe .zq-bg{fill:#060d1c!important}.zq-t-deluxe svg circle[data-idx],"),
            std::string::npos);
  // Only a glow: no CSS filter that would shift the marks' colours away from their legend's.
  EXPECT_NE(out.find(".zq-t-deluxe svg g[data-series] circle{filter:url(#deluxe-" + p +
                     ") drop-shadow(0 0 8px rgba(0,200,255,0.5))!important}"),
            std::string::npos);
  EXPECT_NE(out.find(".zq-t-deluxe svg rect[data-idx]{filter:url(#deluxe-" + p + "-f) "), std::string::npos);
  EXPECT_NE(out.find(".zq-t-deluxe .zq-gl{stroke:#0e1e35!important}"), std::string::npos);
  // The filters close the SVG, mark filter first.
  const size_t defs = out.find("<defs><filter id='deluxe-" + p + "' x='-30%' y='-30%' width='160%' height='160%' "
                               "color-interpolation-filters='sRGB'>");
  ASSERT_NE(defs, std::string::npos);
  EXPECT_LT(defs, out.find("<filter id='deluxe-" + p + "-f' x='-20%' y='-20%' width='140%' height='140%'"));
  EXPECT_NE(out.find("</filter></defs></svg>"), std::string::npos);
  // A mark that asks for its family's glow gets the theme's light.
  EXPECT_EQ(count(out, "filter=\"url(#deluxe-" + p + ")\""), 1u);
  EXPECT_EQ(count(out, "url(#dlxgf)"), 0u);
  // The style block sits right after the title, before the shared styles.
  EXPECT_LT(out.find("zq-t-deluxe{background"), out.find("#zq-tip{"));
}

TEST(DrawnTheme, FilterIdsAndLightRulesPerTheme) {
  struct Case {
    const char* word;
    const char* name;
    bool light_rules;
  } cases[] = {{"deluxe", "deluxe", true}, {"prism", "prism", false}, {"aurora", "aurora", true},
               {"lava", "inferno", true},  {"frost", "frost", true}};
  for (const Case& c : cases) {
    const auto [out, id] = draw_page(c.word);
    const std::string mark = std::string("<filter id='") + c.name + "-p" + std::to_string(id) + "'";
    const std::string bar = std::string("<filter id='") + c.name + "-p" + std::to_string(id) + "-f'";
    EXPECT_EQ(count(out, mark), 1u) << c.word;
    EXPECT_EQ(count(out, bar), 1u) << c.word;
    EXPECT_LT(out.find(mark), out.find(bar)) << c.word;
    // Texts were written for the theme's background by their renderers: no rule recolours every text.
    EXPECT_EQ(out.find(" text{fill:"), std::string::npos) << c.word;
    EXPECT_EQ(out.find(".zq-ax-y{stroke:#1f3250!important}") != std::string::npos, c.light_rules) << c.word;
    EXPECT_EQ(count(out, "<filter "), count(out, "</filter>")) << c.word;
    // Nothing in the filters recolours, displaces or textures a mark: its colour is what its legend names.
    const size_t style = out.find("</title><style>");
    const std::string added = out.substr(style, out.find("</style>", style) - style) + out.substr(out.find("<defs>"));
    for (const char* recolour : {"feColorMatrix", "feTurbulence", "feDisplacementMap", "feSpecularLighting",
                                 "saturate(", "hue-rotate(", "sepia(", "brightness("})
      EXPECT_EQ(added.find(recolour), std::string::npos) << c.word << " " << recolour;
    // The mark itself is merged over its shadow as it is.
    EXPECT_NE(out.find("<feOffset in='SourceGraphic' dx='0' dy='0' result='lit'/>"), std::string::npos) << c.word;
    EXPECT_NE(out.find("<feBlend in='edge' in2='SourceGraphic' mode='screen' result='lit'/>"), std::string::npos)
        << c.word;
  }
}

TEST(DrawnTheme, SceneStyleOfAThreeDPage) {
  EXPECT_EQ(theme_scene_style(*theme_record(parse_theme_name("ember"))),
            "body{background:#080000!important}.c3w{box-shadow:0 0 0 1px rgba(200,50,0,0.22),"
            "0 0 55px rgba(180,40,0,0.6),0 0 110px rgba(100,15,0,0.3)!important}.c3w canvas{filter:none!important}"
            ".c3w::after{content:'';position:absolute;"
            "inset:0;border-radius:12px;background:radial-gradient(ellipse at 22% 22%,rgba(220,80,10,0.13) 0%,"
            "transparent 55%),radial-gradient(ellipse at 78% 78%,rgba(120,20,0,0.1) 0%,transparent 52%);"
            "pointer-events:none;z-index:1}");
}
