// The kit's number forms against the table the page script's copy is also
// checked against (tests/charts/value_text_table.tsv), so the two agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/digit_writers.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace {

struct Row {
  std::string value, text, shortest, fixed2;
};

std::vector<Row> table() {
  std::ifstream in(ZQ_TESTS_DIR "/charts/value_text_table.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    Row r;
    std::getline(cells, r.value, '\t');
    std::getline(cells, r.text, '\t');
    std::getline(cells, r.shortest, '\t');
    std::getline(cells, r.fixed2, '\t');
    rows.push_back(r);
  }
  return rows;
}

TEST(ValueTextTable, KitFormsWriteTheTable) {
  const std::vector<Row> rows = table();
  ASSERT_GE(rows.size(), 30u);
  for (const Row& r : rows) {
    const double v = std::strtod(r.value.c_str(), nullptr);
    std::string text, shortest, fixed2;
    zq::plot::push_value_text(text, v);
    zq::text::append_shortest_number(shortest, v);
    zq::text::push_fixed2(fixed2, v);
    EXPECT_EQ(text, r.text) << r.value;
    EXPECT_EQ(shortest, r.shortest) << r.value;
    EXPECT_EQ(fixed2, r.fixed2) << r.value;
  }
}

TEST(ValueTextTable, TwoDecimalsNeverSaturate) {
  // Past the exact hundredths count the shortest form, which reads back.
  for (double v : {9.1e13, 1e17, 1.8e17, 1e18, -3e18, 1e300, 1.7976931348623157e308}) {
    std::string s;
    zq::text::push_fixed2(s, v);
    EXPECT_EQ(s.find("184467440737095516"), std::string::npos) << s;
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
  }
  std::string s;
  zq::text::push_fixed2(s, 123456.785);
  EXPECT_EQ(s, "123456.79");  // the exact range keeps its bytes
}

}  // namespace
