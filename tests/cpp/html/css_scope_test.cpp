#include "html/css_scope.hpp"

#include <gtest/gtest.h>

namespace zq::html {
namespace {

struct ScopeCase {
  const char* css;
  const char* scoped;
};

class CssScope : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(CssScope, KeepsEveryRuleInsideTheScope) { EXPECT_EQ(scoped_css(GetParam().css, "#s"), GetParam().scoped); }

INSTANTIATE_TEST_SUITE_P(
    Rules, CssScope,
    ::testing::Values(
        ScopeCase{".zq-ttl{fill:red}", "#s .zq-ttl{fill:red}"},
        // The drawing's root is the scope itself.
        ScopeCase{"svg rect[data-idx]{filter:url(#f)}", "#s rect[data-idx]{filter:url(#f)}"},
        ScopeCase{"svg{font-size:12px}svg:hover text{opacity:1}", "#s{font-size:12px}#s:hover text{opacity:1}"},
        ScopeCase{"svg line:not([data-idx]),g[data-legend]{stroke:#111}",
                  "#s line:not([data-idx]),#s g[data-legend]{stroke:#111}"},
        // The page's box is not the picture's: its rules go, those inside it stay.
        ScopeCase{"body{padding:60px!important;box-sizing:border-box}.a{x:1}", "#s .a{x:1}"},
        ScopeCase{"html,body{background:#000}", ""},
        ScopeCase{"html body > svg text, BODY .t{fill:red}", "#s text,#s .t{fill:red}"},
        ScopeCase{":root{--c:red}:root .t{fill:var(--c)}", "#s{--c:red}#s .t{fill:var(--c)}"},
        // A word that only begins like one of those is a selector of its own.
        ScopeCase{"svgx{a:1}bodyish{a:1}", "#s svgx{a:1}#s bodyish{a:1}"},
        // Commas and braces inside strings, brackets and functions are theirs.
        ScopeCase{"a[title=\"x,y{\"],:is(.b,.c){a:1}", "#s a[title=\"x,y{\"],#s :is(.b,.c){a:1}"},
        ScopeCase{"text::after{content:\"}\"}.b{a:1}", "#s text::after{content:\"}\"}#s .b{a:1}"},
        // Blocks of rules are scoped inside; other blocks stay; statements go.
        ScopeCase{"@media (max-width:600px){.t{a:1}body{b:2}}", "@media (max-width:600px){#s .t{a:1}}"},
        ScopeCase{"@keyframes zq-in{from{opacity:0}to{opacity:1}}.t{animation:zq-in 1s}",
                  "@keyframes zq-in{from{opacity:0}to{opacity:1}}#s .t{animation:zq-in 1s}"},
        ScopeCase{"@import url(x.css);/* a note */.t{a:1}", "#s .t{a:1}"},
        ScopeCase{"", ""}, ScopeCase{".t{a:1", "#s .t{a:1"}));

}  // namespace
}  // namespace zq::html
