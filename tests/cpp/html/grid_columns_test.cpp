#include "html/grid_columns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zq::html;

// A view too narrow for every column of readable cells takes fewer columns,
// the narrowest view's rule last.
TEST(GridColumns, FewerColumnsInNarrowViews) {
  EXPECT_EQ(narrow_column_rules(".g", 3, 16, 405),
            "@media (max-width:1278px){.g{grid-template-columns:repeat(2,1fr)}}"
            "@media (max-width:857px){.g{grid-template-columns:repeat(1,1fr)}}");
  EXPECT_EQ(narrow_column_rules(".g", 2, -4, 100), "@media (max-width:199px){.g{grid-template-columns:repeat(1,1fr)}}");
  EXPECT_EQ(narrow_column_rules(".g", 1, 16, 405), "");
  EXPECT_EQ(narrow_column_rules(".g", 4, 16, 0), "");
  EXPECT_EQ(readable_cell_width(900), 405u);
  const std::vector<std::string_view> pages = {"<svg width=\"600\" height=\"2\">", "<svg width=\"1100\" height=\"5\">"};
  EXPECT_EQ(widest_chart(pages), 1100u);
}
