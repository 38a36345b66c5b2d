/*
 * Checks the number texts and the JSON entry points of the 3D charts. Scaled values are compared
 * first with fixed expectations, then with the shared three-decimal writer over edge and random
 * values. The chart commands are then given unusable, oversized and small valid input, with an
 * empty string standing for no chart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bindings/commands/charts/chart3d_commands.hpp"
#include "plot/statistical/common/svg_text.hpp"

using namespace zq;

TEST(Chart3dFamilies, ScaledValuesKeepThreeDecimalsAndStayScriptNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> v = {1, 2, 3, 1.0625, std::numeric_limits<double>::quiet_NaN(), inf, -inf};
  // Each value becomes (v - 1) / 2, so 1.0625 gives 0.03125 and prints as 0.031.
  EXPECT_EQ(charts::format_scaled_values(v, 1, 2),
            (std::vector<std::string>{"0.000", "0.500", "1.000", "0.031", "NaN", "Infinity", "-Infinity"}));
  // 0.0625 exactly: the halfway case goes to the even digit.
  EXPECT_EQ(charts::format_scaled_values(std::vector<double>{0.0625, 0.1875}, 0, 1),
            (std::vector<std::string>{"0.062", "0.188"}));
}

TEST(Chart3dFamilies, ScaledValuesAgreeWithTheSharedFixedForm) {
  // Dyadic values hold exact halfway cases; the others every magnitude.
  std::mt19937_64 rng(7);
  std::vector<double> v = {0.0, -0.0, 0.0005, -0.0005, 0.9995, 4398046511103.9995, 4398046511104.5, 1e300, 5e-324};
  for (int i = 0; i < 20000; ++i) {
    // Division by 1024 is exact, so true ties occur: 64 / 1024 is 0.0625, midway between 0.062 and
    // 0.063.
    v.push_back(static_cast<double>(rng() % 100000) / 1024.0);
    // A 53-bit integer fits a double exactly; exponents from -90 to -11 keep magnitudes below
    // 2^42.
    v.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 90) *
                (rng() & 1 ? 1 : -1));
  }
  // Offset 0 and divisor 1 leave the values unscaled, so only the formatting is compared.
  const std::vector<std::string> got = charts::format_scaled_values(v, 0, 1);
  for (size_t i = 0; i < v.size(); ++i) {
    std::string want;
    plot::push_fixed3(want, v[i]);
    ASSERT_EQ(got[i], want) << v[i];
  }
}

TEST(Chart3dFamilies, JsonCommandsNeverFail) {
  // The list compiles only while all these commands share one signature.
  for (auto* command : {&charts::build_ridgeline3d_chart_impl, &charts::build_bubble3d_chart_impl,
                        &charts::build_pie3d_chart_impl, &charts::build_funnel3d_chart_impl,
                        &charts::build_sunburst3d_chart_impl, &charts::build_stacked_bar3d_chart_impl,
                        &charts::build_candlestick3d_chart_impl, &charts::build_heatmap3d_chart_impl}) {
    EXPECT_EQ(command("not json"), "");
    EXPECT_EQ(command("{}"), "");
  }
  // Without a Python caller an oversized stack is simply not drawn.
  std::string many = R"({"labels":[)";
  // The first element goes without a comma, which keeps the text valid JSON; the refusal must then
  // come from the size, not from parsing.
  for (int i = 0; i < 5000; ++i) many += i ? ",\"a\"" : "\"a\"";
  many += R"(],"series":[)";
  for (int i = 0; i < 5000; ++i) many += i ? ",[1]" : "[1]";
  many += "]}";
  EXPECT_EQ(charts::build_stacked_bar3d_chart_impl(many), "");
  const std::string pie = charts::build_pie3d_chart_impl(R"({"labels":["a"],"values":[1],"width":300})");
  // The given width is used, while the omitted height falls back to 560.
  EXPECT_NE(pie.find("var W=300,H=560"), std::string::npos);
  EXPECT_NE(pie.find(",M=7,"), std::string::npos);
}
