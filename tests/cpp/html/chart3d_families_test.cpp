#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bindings/commands/charts/chart3d_commands.hpp"

using namespace zq;

TEST(Chart3dFamilies, ScaledValuesKeepThreeDecimalsAndStayScriptNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> v = {1, 2, 3, 1.0625, std::numeric_limits<double>::quiet_NaN(), inf, -inf};
  EXPECT_EQ(charts::format_scaled_values(v, 1, 2),
            (std::vector<std::string>{"0.000", "0.500", "1.000", "0.031", "NaN", "Infinity", "-Infinity"}));
  // 0.0625 exactly: the halfway case goes to the even digit.
  EXPECT_EQ(charts::format_scaled_values(std::vector<double>{0.0625, 0.1875}, 0, 1),
            (std::vector<std::string>{"0.062", "0.188"}));
}

TEST(Chart3dFamilies, JsonCommandsNeverFail) {
  for (auto* command : {&charts::build_ridgeline3d_chart_impl, &charts::build_bubble3d_chart_impl,
                        &charts::build_pie3d_chart_impl, &charts::build_funnel3d_chart_impl,
                        &charts::build_sunburst3d_chart_impl, &charts::build_stacked_bar3d_chart_impl,
                        &charts::build_candlestick3d_chart_impl, &charts::build_heatmap3d_chart_impl}) {
    EXPECT_EQ(command("not json"), "");
    EXPECT_EQ(command("{}"), "");
  }
  // Without a Python caller an oversized stack is simply not drawn.
  std::string many = R"({"labels":[)";
  for (int i = 0; i < 5000; ++i) many += i ? ",\"a\"" : "\"a\"";
  many += R"(],"series":[)";
  for (int i = 0; i < 5000; ++i) many += i ? ",[1]" : "[1]";
  many += "]}";
  EXPECT_EQ(charts::build_stacked_bar3d_chart_impl(many), "");
  const std::string pie = charts::build_pie3d_chart_impl(R"({"labels":["a"],"values":[1],"width":300})");
  EXPECT_NE(pie.find("var W=300,H=560"), std::string::npos);
  EXPECT_NE(pie.find(",M=7,"), std::string::npos);
}
