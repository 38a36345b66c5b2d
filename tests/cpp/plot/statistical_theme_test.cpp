#include "plot/statistical/theme/statistical_theme.hpp"

#include <gtest/gtest.h>

#include "html/page.hpp"

using namespace zq::plot;

namespace {

std::string page_with_id(uint64_t id, std::string_view svg_body) {
  std::string out;
  zq::html::html_write_page_head(out, "T", id);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
  out += svg_body;
  out += "</svg>";
  zq::html::html_write_page_tail(out, id, "[]");
  return out;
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

TEST(ApplyTheme, UnknownWordLeavesPage) {
  std::string page = page_with_id(7, "<circle data-idx=\"0\"/>");
  EXPECT_EQ(apply_statistical_theme(page, "Neon"), page);
  EXPECT_EQ(apply_statistical_theme(page, "neo"), page);
}

TEST(ApplyTheme, DarkOnPageSeven) {
  std::string page = page_with_id(7, "<circle data-idx=\"0\"/><rect filter=\"url(#prsf)\"/><g filter=\"url(#dlxgf)\"/>");
  std::string out = apply_statistical_theme(page, "dark");
  EXPECT_NE(out.find("<div id=\"zqp7\" class=\"zq-t-deluxe\" style="), std::string::npos);
  EXPECT_NE(out.find("</title><style>.zq-t-deluxe{background:#060d1c!important;border-radius:12px}"
                     ".zq-t-deluxe .zq-bg{fill:#060d1c!important}.zq-t-deluxe svg circle[data-idx],"),
            std::string::npos);
  // Only a glow: no CSS filter that would shift the marks' colours away from their legend's.
  EXPECT_NE(out.find(".zq-t-deluxe svg g[data-series] circle{filter:url(#deluxe-p7) "
                     "drop-shadow(0 0 8px rgba(0,200,255,0.5))!important}"),
            std::string::npos);
  EXPECT_NE(out.find(".zq-t-deluxe svg rect[data-idx]{filter:url(#deluxe-p7-f) "), std::string::npos);
  EXPECT_NE(out.find(".zq-t-deluxe .zq-gl{stroke:#0e1e35!important}"), std::string::npos);
  size_t defs = out.find("<defs><filter id='deluxe-p7' x='-30%' y='-30%' width='160%' height='160%' "
                         "color-interpolation-filters='sRGB'>");
  ASSERT_NE(defs, std::string::npos);
  EXPECT_NE(out.find("<filter id='deluxe-p7-f' x='-20%' y='-20%' width='140%' height='140%'"), std::string::npos);
  EXPECT_NE(out.find("</filter></defs></svg>"), std::string::npos);
  EXPECT_EQ(count(out, "filter=\"url(#deluxe-p7)\""), 2u);
  EXPECT_EQ(count(out, "url(#prsf)") + count(out, "url(#dlxgf)"), 0u);
  // The style block sits right after the title, before the shared styles.
  EXPECT_LT(out.find("zq-t-deluxe{background"), out.find("#zq-tip{"));
}

TEST(ApplyTheme, FilterIdsAndLightRulesPerTheme) {
  struct Case {
    const char* word;
    const char* mark_id;
    bool light_rules;
  } cases[] = {{"deluxe", "deluxe-p3", true}, {"prism", "prism-p3", false}, {"aurora", "aurora-p3", true},
               {"lava", "inferno-p3", true},  {"frost", "frost-p3", true}};
  for (const Case& c : cases) {
    std::string out = apply_statistical_theme(page_with_id(3, "<rect data-idx=\"0\"/>"), c.word);
    std::string mark = std::string("<filter id='") + c.mark_id + "'";
    std::string bar = std::string("<filter id='") + c.mark_id + "-f'";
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

TEST(ApplyTheme, PageWithoutIdStillGetsFilters) {
  std::string page = "<html><head><title>x</title></head><body><svg><circle filter=\"url(#prsf)\"/></svg></body>";
  std::string out = apply_statistical_theme(page, "ice");
  EXPECT_NE(out.find("<filter id='frost--0'"), std::string::npos);
  EXPECT_NE(out.find("filter=\"url(#frost--0)\""), std::string::npos);
  EXPECT_EQ(out.find("class=\"zq-t-frost\""), std::string::npos);
}

TEST(ApplyTheme, ThreeDPageGetsOnlyWrapperCss) {
  std::string page = "<html><head><style>a{}</style><style>b{}</style></head><body><div class=\"c3w\"><canvas></canvas>"
                     "</div><svg></svg></body></html>";
  std::string out = apply_statistical_theme(page, "ember");
  EXPECT_EQ(out.find("<filter"), std::string::npos);
  EXPECT_EQ(out.find("zq-t-"), std::string::npos);
  EXPECT_EQ(out.substr(0, out.find("</style>") + 8),
            "<html><head><style>a{}body{background:#080000!important}.c3w{box-shadow:0 0 0 1px rgba(200,50,0,0.22),"
            "0 0 55px rgba(180,40,0,0.6),0 0 110px rgba(100,15,0,0.3)!important}.c3w canvas{filter:none!important}"
            ".c3w::after{content:'';position:absolute;"
            "inset:0;border-radius:12px;background:radial-gradient(ellipse at 22% 22%,rgba(220,80,10,0.13) 0%,"
            "transparent 55%),radial-gradient(ellipse at 78% 78%,rgba(120,20,0,0.1) 0%,transparent 52%);"
            "pointer-events:none;z-index:1}</style>");
  EXPECT_NE(out.find("<style>b{}</style>"), std::string::npos);
}
