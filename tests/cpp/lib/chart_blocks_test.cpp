/*
 * Exercises the chart page helpers: script text, page rewriting, downsampling, diffing, themes,
 * demo code and grid sizing. Most checks compare whole output strings, so key order and spacing
 * count as part of the result. Page rewriters are also given incomplete markup and must return it
 * intact. Theme tests work either on a local configuration or on the process-wide one, which has
 * to be reset after use.
 */
#include "html/chart_diff.hpp"
#include "bindings/commands/charts/lttb_command.hpp"
#include "plot/default/lttb.hpp"
#include "lib/chart_blocks.hpp"
#include "lib/global_config.hpp"
#include "lib/grid_page.hpp"
#include "lib/script_text.hpp"
#include "lib/variant_catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zq;

TEST(ScriptText, SingleQuotedBodyAndNumbers) {
  std::string out;
  // Only the single quote needs a backslash here, so the closing double quote passes through. The
  // less-than sign and U+2028 are escaped as well, since the text ends up inside a script element.
  lib::append_js_single_quoted_body(out, "a'b\\c\n</script>\xE2\x80\xA8\"");
  EXPECT_EQ(out, "a\\'b\\\\c\\n\\u003c/script>\\u2028\"");
  EXPECT_EQ(lib::fixed4_text(0.0125), "0.0125");
  EXPECT_EQ(lib::fixed4_text(NAN), "NaN");
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"4.0", true, 4}, {"1e2", true, 100}, {"-.5", true, -0.5}, {"+3", true, 3}, {"inf", true, INFINITY},
               {"2px", false, 0}, {"", false, 0},    {"1e", false, 0},    {".", false, 0},  {"50%", false, 0}};
  // The entire text must be a number: 2px and 1e fail although they begin with digits. The value
  // is compared only on success, so a failed read promises nothing about v.
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(lib::read_decimal(c.text, v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ChartBlocks, RadiusValueAndRotation) {
  // Numeric text is rewritten in its shortest form and stays unquoted, while anything else becomes
  // a quoted string with script escaping.
  EXPECT_EQ(lib::radius_value("4.0"), "4");
  EXPECT_EQ(lib::radius_value("2.50"), "2.5");
  EXPECT_EQ(lib::radius_value("1e3"), "1000");
  EXPECT_EQ(lib::radius_value("50%"), "\"50%\"");
  EXPECT_EQ(lib::radius_value("</script>"), "\"\\u003c/script>\"");
  // Angles snap to quarter turns after wrapping into 0 to 359. The edges are uneven: 45 already
  // gives 90, yet 315 still gives 270. The smallest int leaves -128, which wraps to 232 and so
  // gives 270; negating it first would overflow.
  const int cases[][2] = {{0, 0}, {44, 0}, {45, 90}, {134, 90}, {135, 180}, {224, 180}, {225, 270},
                          {315, 270}, {316, 0}, {-90, 270}, {450, 90}, {-2147483647 - 1, 270}};
  for (const auto& c : cases) EXPECT_EQ(lib::rotation_angle(c[0]), c[1]) << c[0];
}

TEST(ChartBlocks, CspSafeKeepsUnclosedScript) {
  std::string page = "<body><script>a()</script><script>open</body>";
  // The closed script's body moves into a JSON data block before the body end tag, and a
  // nonce-bearing script evaluates it. The unclosed script has no end to cut at, so its text stays
  // where it was.
  EXPECT_EQ(lib::csp_safe(page, "N"),
            "<body><script>open<script type=\"application/json\" id=\"zq-csp-5\">a();\n</script><script "
            "nonce=\"N\">eval(document.getElementById('zq-csp-5').textContent)</script></body>");
}

TEST(Downsample, ThinsPairsAndKeepsTheRest) {
  std::string xs, ys;
  // Builds 100 points, with whole-number x text and y text ending in .0, well above the limit of
  // 10 used below.
  for (int i = 0; i < 100; ++i) {
    xs += (i ? "," : "") + std::to_string(i);
    ys += (i ? "," : "") + std::to_string((i * 37) % 11) + ".0";
  }
  std::string page = "a<p data-x=\"" + xs + "\" data-y=\"" + ys + "\"/>b<q data-x=\"1\" data-y=\"2\"/>";
  std::string out = lib::downsample_page(page, 10);
  EXPECT_TRUE(out.ends_with("\"/>b<q data-x=\"1\" data-y=\"2\"/>"));
  // Skips the 8 characters of the attribute name, equals sign and opening quote, leaving the list
  // itself.
  std::string thin_x = out.substr(out.find("data-x=\"") + 8);
  thin_x = thin_x.substr(0, thin_x.find('"'));
  // Nine commas mean ten values, exactly the limit, and the first point is kept.
  EXPECT_EQ(std::count(thin_x.begin(), thin_x.end(), ','), 9);
  EXPECT_EQ(thin_x.substr(0, 2), "0,");
  // An attribute without its closing quote, and then an x list without a y list, leave the page
  // unchanged even though two values exceed the limit of 1.
  EXPECT_EQ(lib::downsample_page("<p data-x=\"1,2", 1), "<p data-x=\"1,2");
  EXPECT_EQ(lib::downsample_page("<p data-x=\"1,2\">", 1), "<p data-x=\"1,2\">");
}

TEST(Lttb, BucketsAndJsonCommand) {
  std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7}, y{0, 5, 0, 0, 9, 0, 1, 0};
  // The end points are always kept, and the six between them form two buckets, 1 to 3 and 4 to 6.
  // The largest triangle picks index 1 (y 5) from the first and index 4 (y 9) from the second.
  EXPECT_EQ(charts::lttb_indices(x, y, 4), (std::vector<size_t>{0, 1, 4, 7}));
  EXPECT_EQ(charts::lttb_indices(x, y, 8).size(), 8u);
  EXPECT_EQ(charts::lttb_impl(R"({"threshold":4,"x":[0,1,2,3,4,5,6,7],"y":[0,5,0,0,9,0,1,0]})"),
            R"({"ok":true,"reduction":"8->4","x":[0.0,1.0,4.0,7.0],"y":[0.0,5.0,9.0,0.0]})");
  // With a threshold above the point count nothing is dropped, and the reduction key is left out.
  EXPECT_EQ(charts::lttb_impl(R"({"threshold":9,"x":[1],"y":[2]})"), R"({"ok":true,"x":[1.0],"y":[2.0]})");
  EXPECT_EQ(charts::lttb_impl(R"({"threshold":3,"x":[1],"y":[]})"),
            R"({"error":"x and y length mismatch","ok":false})");
  EXPECT_EQ(charts::lttb_impl("[").substr(0, 24), R"({"error":"invalid JSON: )");  // the array form is read too
}

TEST(ChartDiff, AnswerForms) {
  // Each side is first cut to its svg run of 13 bytes. They share the 6 bytes up to the letter a,
  // and 6/13 gives the similarity. Two empty inputs count as identical, with similarity 1, rather
  // than dividing by zero.
  EXPECT_EQ(charts::chart_diff_impl(R"({"a":"x<svg>ab</svg><svg>","b":"<svg>ac</svg>"})"),
            R"({"common_prefix":6,"identical":false,"ok":true,"similarity":0.46153846153846156,"size_a":13,"size_b":13})");
  EXPECT_EQ(charts::chart_diff_impl(R"({"a":"","b":""})"),
            R"({"common_prefix":0,"identical":true,"ok":true,"similarity":1.0,"size_a":0,"size_b":0})");
  EXPECT_EQ(charts::chart_diff_impl(R"({"a":1,"b":""})"), R"({"error":"invalid JSON","ok":false})");
  // The run ends at the first closing tag, so the later one is ignored.
  EXPECT_EQ(charts::extract_svg_run("<svg>1</svg>2</svg>"), "<svg>1</svg>");
}

TEST(GlobalSettings, DefaultPageAndMissingMarkers) {
  lib::GlobalChartConfig config;
  std::string page = lib::apply_global_settings("<head></head><body></body>", config);
  // Default settings need no style element, but the script is still placed at the start of the
  // body.
  EXPECT_EQ(page.find("<style>"), std::string::npos);
  EXPECT_EQ(page.find("<head></head><body><script>(function(){if(window.__zqac__)return;"), 0u);
  config.font_size = 12;
  // Each insertion depends on its own marker: with neither tag the page is returned as is, and
  // with only a head it gets the style but no script.
  EXPECT_EQ(lib::apply_global_settings("<p>", config), "<p>");
  EXPECT_EQ(lib::apply_global_settings("<head></head>", config),
            "<head><style>svg text{font-size:12px!important}</style></head>");
  config.background.set("");
  config.reset();
  EXPECT_EQ(config.animation_duration, 300);
  EXPECT_EQ(config.text_angle, lib::kTextAngleUnset);
}

TEST(Themes, PresetsAndPlotDefaults) {
  lib::GlobalChartConfig config;
  const lib::ThemePreset* neon = lib::find_theme("neon");
  ASSERT_NE(neon, nullptr);
  lib::apply_theme(config, *neon);
  EXPECT_EQ(config.palette.get()->size(), 10u);
  EXPECT_EQ((*config.palette.get())[8], 0xff006eu);
  EXPECT_EQ(*config.background.get(), "#0a0a0a");
  lib::apply_theme(config, *lib::find_theme("minimal"));
  // Applying minimal after neon clears the background, so a theme replaces the earlier theme's
  // values instead of merging with them.
  EXPECT_FALSE(config.background.get());
  EXPECT_EQ(lib::find_theme("Neon"), nullptr);
  lib::reset_theme(config);
  EXPECT_FALSE(config.palette.get());
}

TEST(Themes, PlotStyleDefaults) {
  // This reference is to shared state that plot_style_defaults reads without being passed it, so
  // the reset further down also keeps the dark theme out of later tests.
  lib::GlobalChartConfig& config = lib::global_chart_config();
  lib::apply_theme(config, *lib::find_theme("dark"));
  std::vector<uint32_t> mine{1, 2};
  lib::PlotStyle given = lib::plot_style_defaults("#fff", &mine, false);
  EXPECT_EQ(*given.background, "#fff");
  EXPECT_EQ(given.palette, mine);
  // The caller passed false, yet the theme turns gridlines on; the background and palette given by
  // the caller win over the theme.
  EXPECT_TRUE(given.gridlines);
  std::vector<uint32_t> empty;
  // An empty palette counts as not given, so the theme's ten colours are used.
  lib::PlotStyle fallback = lib::plot_style_defaults(std::nullopt, &empty, false);
  EXPECT_EQ(*fallback.background, "#0f172a");
  EXPECT_EQ(fallback.palette.size(), 10u);
  lib::reset_theme(config);
  lib::PlotStyle bare = lib::plot_style_defaults(std::nullopt, nullptr, false);
  EXPECT_FALSE(bare.background);
  EXPECT_TRUE(bare.palette.empty());
  EXPECT_FALSE(bare.gridlines);
}

TEST(Catalogue, DemoText) {
  const lib::DemoSample* s = lib::demo_code_sample("wordcloud", "neuron");
  ASSERT_NE(s, nullptr);
  std::string code = lib::demo_code_for(*s);
  EXPECT_EQ(code.find("import zavaroza as zq\n\nc = zq.wordcloud(\n    \"Neuron demo\",\n    words=[\""), 0u);
  EXPECT_NE(code.find("frequencies=[42,38,30,28,25,22,18,15,12,10,9,8,7,6,5],\n    variant=\"neuron\"\n)\n"),
            std::string::npos);
  auto samples = lib::chart_demo_samples();
  for (size_t i = 1; i < samples.size(); ++i) {
    // The comparison is strict on kind and then variant, so a duplicate pair fails as well as a
    // misplaced one.
    bool ordered = samples[i - 1].kind < samples[i].kind ||
                   (samples[i - 1].kind == samples[i].kind && samples[i - 1].variant < samples[i].variant);
    EXPECT_TRUE(ordered) << samples[i].kind << " " << samples[i].variant;
  }
}

TEST(GridPage, CellHeight) {
  EXPECT_EQ(lib::grid_cell_height("height=\"150\""), 150u);
  // 149 and 1601 fall just outside the accepted range, and 4294967296 would wrap to 0 in 32 bits.
  // With no usable height the result is 480.
  EXPECT_EQ(lib::grid_cell_height("height=\"149\" height=\"1601\" height=\"4294967296\""), 480u);
  // An unusable first height does not end the search; the next one is taken.
  EXPECT_EQ(lib::grid_cell_height("height=\"5\"x\" height=\"200\""), 200u);
}
