/*
 * Checks marker replacement and svg extraction on small page strings, including absent and
 * unfinished markup.
 */
#include "lib/chart_page.hpp"

#include <gtest/gtest.h>

using zq::lib::insert_block;

TEST(InsertBlock, FirstMarkerOnly) {
  EXPECT_EQ(insert_block("a</head>b</head>", "</head>", "<style>x</style></head>"),
            "a<style>x</style></head>b</head>");
}

TEST(InsertBlock, MissingMarkerGivesCopy) { EXPECT_EQ(insert_block("abc", "</body>", "<script></script></body>"), "abc"); }

TEST(ExtractSvg, Cases) {
  std::string out;
  // The cut runs to the last closing tag, so text between two closing tags is kept.
  EXPECT_EQ(zq::lib::extract_svg("x<svg>1</svg>y</svg>z", out), zq::lib::SvgCut::Ok);
  EXPECT_EQ(out, "<svg>1</svg>y</svg>");
  EXPECT_EQ(zq::lib::extract_svg("none", out), zq::lib::SvgCut::NoSvg);
  EXPECT_EQ(zq::lib::extract_svg("<svg", out), zq::lib::SvgCut::Malformed);
}
