#include "bindings/commands/charts/plot_command.hpp"

#include <gtest/gtest.h>

using namespace zq::charts;

namespace {
// Stand-ins for the chart commands: the "page" names the command and holds
// the options it was given.
std::string line_cmd(std::string_view o) { return "line:" + std::string(o); }
std::string scatter_cmd(std::string_view o) { return "scatter:" + std::string(o); }
std::string plot(std::string_view input) { return plot_impl_with(input, line_cmd, scatter_cmd); }
std::string live(std::string_view input) { return live_stream_render_with(input, line_cmd, scatter_cmd); }

// The defaults passed on when nothing was read, with the keys in alphabetical order.
const std::string kEmptyPlot =
    R"(line:{"background":null,"color_hex":6514417,"gridlines":false,"height":480,"labels":[],"palette":null,)"
    R"("show_points":true,"title":"","values":[],"width":900,"x_label":"","y_label":""})";
}  // namespace

TEST(PlotCommand, UnreadableInputsDrawTheEmptyLineChart) {
  // One bad field discards the whole input: {"x":[1],"x":[2]} keeps neither list, and a fractional
  // width does not leave the other fields standing. Text after the closing brace is also refused.
  for (const char* input : {"{}", "{", R"({"x":[1]} x)", R"({"x":[1],"x":[2]})", R"({"width":900.5})",
                            R"({"color_hex":-1})", R"({"x":[[1]]})", R"({"x":["1"]})", R"({"x":[null]})"})
    EXPECT_EQ(plot(input), kEmptyPlot) << input;
}

TEST(PlotCommand, ChoosesTheChart) {
  // With x alone, its numbers become the values and their positions the labels. A null y counts as
  // absent, so asking for a scatter still gives this line.
  const std::string index_line =
      R"(line:{"background":null,"color_hex":6514417,"gridlines":false,"height":480,"labels":["0","1","2"],)"
      R"("palette":null,"show_points":true,"title":"","values":[3.0,1.0,2.0],"width":900,"x_label":"","y_label":""})";
  EXPECT_EQ(plot(R"({"x":[3,1,2]})"), index_line);
  EXPECT_EQ(plot(R"({"x":[3,1,2],"kind":"scatter"})"), index_line);
  EXPECT_EQ(plot(R"({"x":[3,1,2],"y":null,"kind":"scatter"})"), index_line);

  // Unknown keys are skipped, and width -5 and colour 0 pass through unchanged. The scatter
  // options have no show_points key, so the given false does not appear.
  EXPECT_EQ(plot(R"({"x":[1,2],"y":[5,6],"kind":"scatter","title":"T","palette":[],"background":"#fff",)"
                 R"("width":-5,"color_hex":0,"show_points":false,"unknown":{"a":[1,{"b":2}]}})"),
            R"(scatter:{"background":"#fff","color_hex":0,"gridlines":false,"height":480,"palette":[],"title":"T",)"
            R"("width":-5,"x":[1.0,2.0],"x_label":"","y":[5.0,6.0],"y_label":""})");
  // The kind is matched exactly; different case or a trailing space means a line.
  for (const char* kind : {R"("line")", R"("Scatter")", R"("scatter ")", "null"})
    EXPECT_TRUE(plot(std::string(R"({"x":[1,2],"y":[5,6],"kind":)") + kind + "}").starts_with("line:")) << kind;
  // With both lists, x turns into label text in plain decimals, while y stays numeric and is
  // written as 5.0.
  const std::string labelled = plot(R"({"x":[0.5,1,1e21],"y":[5,6,7],"kind":"line"})");
  EXPECT_NE(labelled.find(R"("labels":["0.5","1","1000000000000000000000"])"), std::string::npos) << labelled;
  EXPECT_NE(labelled.find(R"("values":[5.0,6.0,7.0])"), std::string::npos);

  // A y without x leaves the labels empty and does not number them. An empty y still counts as
  // given, so below x stays as labels instead of becoming the values.
  EXPECT_NE(plot(R"({"y":[4]})").find(R"("labels":[],"palette":null,"show_points":true,"title":"","values":[4.0])"),
            std::string::npos);
  EXPECT_NE(plot(R"({"y":[4],"kind":"scatter"})").find(R"("x":[],"x_label":"","y":[4.0])"), std::string::npos);
  EXPECT_NE(plot(R"({"x":[1],"y":[]})").find(R"("labels":["1"],"palette":null,"show_points":true,"title":"","values":[])"),
            std::string::npos);
  EXPECT_NE(plot(R"({"x":[1],"gridlines":true,"x_label":"a\"b","palette":[1,16777215]})")
                .find(R"("gridlines":true,)"),
            std::string::npos);
  // The array form in declaration order is read like the object.
  EXPECT_EQ(plot(R"([[1,2],[5,6],"scatter",null,null,null,null,null,null,null,null,null,null])").substr(0, 8), "scatter:");
}

TEST(NumberLabels, ShortestPlainDecimals) {
  // Labels use the fewest digits that read back as the same double, so 0.1 + 0.2 needs seventeen
  // digits. Exponents are written out and negative zero keeps its sign.
  EXPECT_EQ(number_labels({1.0, 2.5, 0.1, 0.1 + 0.2, 1e-7, 1e21, -0.0}),
            (std::vector<std::string>{"1", "2.5", "0.1", "0.30000000000000004", "0.0000001",
                                      "1000000000000000000000", "-0"}));
  EXPECT_EQ(index_labels(3), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(LiveStream, Snapshots) {
  // The kind is required here, unlike in plot. A repeated key fails even if its first value is
  // null, and so does an array of nine entries where the full form has ten.
  for (const char* input : {R"({"x":[1]})", R"({"kind":"line","width":800.5})", R"({"kind":"line","kind":"line"})",
                            R"({"kind":"line","x":null,"x":[1]})", R"({"kind":5})", R"(["line",null,null,null,null,null,null,null,null])"})
    EXPECT_EQ(live(input), "") << input;

  // New points follow the previous ones and the oldest are dropped: x becomes 1,2,3,4 and the last
  // three remain. The kept points are returned beside the page, ready to be sent as prev_x and
  // prev_y.
  EXPECT_EQ(live(R"({"kind":"line","prev_x":[1,2,3],"prev_y":[4,5,6],"x":[4],"y":[7],"max_points":3})"),
            R"({"html":"line:{\"color_hex\":6514417,\"height\":420,\"labels\":[\"2\",\"3\",\"4\"],)"
            R"(\"show_points\":true,\"title\":\"\",\"values\":[5.0,6.0,7.0],\"width\":900}","x":[2.0,3.0,4.0],"y":[5.0,6.0,7.0]})");
  EXPECT_EQ(live(R"({"kind":"scatter","x":[1],"y":[2],"title":"T","width":-5,"color_hex":1,"height":10})"),
            R"({"html":"scatter:{\"color_hex\":1,\"height\":10,\"show_points\":true,\"title\":\"T\",\"width\":-5,)"
            R"(\"x\":[1.0],\"y\":[2.0]}","x":[1.0],"y":[2.0]})");
  EXPECT_TRUE(live(R"({"kind":"Scatter","x":[1],"y":[2]})").starts_with(R"({"html":"line:)"));
  EXPECT_TRUE(live(R"({"kind":"line","prev_x":[1],"max_points":0})").ends_with(R"("x":[],"y":[]})"));
  // Each list is trimmed by itself: five x values lose one, while three y values are under the
  // limit of 4 and stay whole.
  EXPECT_TRUE(live(R"({"kind":"line","prev_x":[1,2,3,4,5],"prev_y":[1,2,3],"max_points":4,"other":[{}]})")
                  .ends_with(R"("x":[2.0,3.0,4.0,5.0],"y":[1.0,2.0,3.0]})"));
  // The array form puts max_points fifth and the previous points last.
  EXPECT_EQ(live(R"(["line",[4],[7],null,3,null,null,null,[1,2,3],[4,5,6]])"),
            live(R"({"kind":"line","prev_x":[1,2,3],"prev_y":[4,5,6],"x":[4],"y":[7],"max_points":3})"));
}
