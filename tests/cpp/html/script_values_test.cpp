/*
 * Builds ScriptValues over the text of a page script and asks it for declared names by kind:
 * number, text, list of numbers or strings, list of lists. A name that is absent or holds another
 * kind comes back without a value, which the tests keep apart from an empty string or list. The
 * other tests write strings with the page escapers and read them back, pick the script that
 * follows a marker, and round-trip base64.
 */
#include "html/script_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "html/escape.hpp"
#include "html/page_inspection.hpp"

namespace {

using zq::html::ScriptValues;

// Declarations as the canvas and 3D pages write them.
constexpr std::string_view kScript =
    "(function(){var cv=document.getElementById('zqcv1');var pL=56,pT=36,pW=824,pH=396,W=900,H=480,"
    "minX=-3.55,minY=-0.00,rX=1e18,rY=NaN,N=5000;var GD=['AAEC','AwQ='],GC=['#6366f1'],GN=[];"
    "var TT='It\\'s <\\x3c\\u2028 \\ud83d\\ude00',XL=\"a\\\\b\",YL='';var YT=[[0,'-4'],[0.25,'1.2k']],"
    "XT=[[0,'-3.55','left'],[1,'3.93','right']];var X=[1.00,-2.50,Infinity,-Infinity],MAP=[[1,2,3],[],[4]];"
    "if(W===1){var N=3;}";

TEST(ScriptValues, ReadsTheDeclarationsOfAPageScript) {
  const ScriptValues v(kScript);
  // A name is a whole name: W is not the end of pW, and a comparison is no declaration.
  EXPECT_EQ(v.number("W"), 900.0);
  EXPECT_EQ(v.number("pW"), 824.0);
  // The script declares N again as 3 inside its if block; the first declaration is the one read.
  EXPECT_EQ(v.number("N"), 5000.0);
  EXPECT_EQ(v.number("minX"), -3.55);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(std::signbit(*v.number("minY")));
  EXPECT_EQ(v.number("rX"), 1e18);
  EXPECT_TRUE(std::isnan(*v.number("rY")));
  EXPECT_FALSE(v.number("Q").has_value());
  EXPECT_EQ(v.text("TT"), "It's <<\xE2\x80\xA8 \xF0\x9F\x98\x80");
  EXPECT_EQ(v.text("XL"), "a\\b");
  EXPECT_EQ(v.text("YL"), "");
  EXPECT_EQ(v.texts("GD"), (std::vector<std::string>{"AAEC", "AwQ="}));
  EXPECT_EQ(v.texts("GN"), std::vector<std::string>{});
  const auto x = v.numbers("X");
  ASSERT_TRUE(x && x->size() == 4);
  EXPECT_EQ((*x)[1], -2.5);
  EXPECT_TRUE(std::isinf((*x)[2]) && (*x)[2] > 0 && (*x)[3] < 0);
  EXPECT_EQ(v.number_lists("MAP"), (std::vector<std::vector<double>>{{1, 2, 3}, {}, {4}}));
  const auto ticks = v.item_lists("XT");
  ASSERT_TRUE(ticks && ticks->size() == 2);
  EXPECT_EQ((*ticks)[1][0].number, 1.0);
  EXPECT_EQ((*ticks)[1][1].text, "3.93");
  EXPECT_EQ((*ticks)[1][2].text, "right");
  // A value of another kind is no list of strings.
  EXPECT_FALSE(v.texts("X").has_value());
}

TEST(ScriptValues, ReadsBackWhatTheEscapesWrite) {
  const std::string texts[] = {"plain", "it's \"quoted\"", "line\nbreak\r", "</script><!--", "\xE2\x80\xA8\xE2\x80\xA9",
                               "\xF0\x9F\x98\x80 caf\xC3\xA9", "back\\slash"};
  for (const std::string& t : texts) {
    std::string script = "var A='";
    zq::html::js_escape_single_quoted(script, t);
    script += "',B=";
    zq::html::append_js_string_literal(script, t);
    script += ";";
    const ScriptValues v(script);
    EXPECT_EQ(v.text("A"), t) << script;
    EXPECT_EQ(v.text("B"), t) << script;
  }
}

TEST(ScriptValues, FindsTheScriptAfterAMarker) {
  const std::string page = "<script>var W=1;</script><canvas id=\"c\"></canvas><div></div><script>var W=2;</script>";
  // The first script stands before the marker, so it is passed over.
  EXPECT_EQ(zq::html::script_after(page, "<canvas"), "var W=2;");
  EXPECT_EQ(zq::html::script_after(page, "<nothing"), "");
}

TEST(Base64, DecodesWhatItEncodes) {
  // Lengths 0 to 4 cover each padding remainder; the explicit length 3 keeps the string with a
  // leading NUL from ending there.
  for (const std::string& bytes : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)}) {
    EXPECT_EQ(zq::charts::base64_decode(zq::charts::base64_encode(bytes)), bytes);
  }
  EXPECT_EQ(zq::charts::base64_decode("YWJj"), "abc");
  EXPECT_FALSE(zq::charts::base64_decode("YW*j").has_value());
  // One base64 character carries six bits, too few for a byte.
  EXPECT_FALSE(zq::charts::base64_decode("Y").has_value());
}

}  // namespace
