// The kit's number forms against the table the page script's copy is also
// checked against (tests/charts/value_text_table.tsv), so the two agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/digit_writers.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace {

struct Row {
  std::string value, text, shortest, fixed2, three;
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
    std::getline(cells, r.three, '\t');
    rows.push_back(r);
  }
  return rows;
}

TEST(ValueTextTable, KitFormsWriteTheTable) {
  const std::vector<Row> rows = table();
  ASSERT_GE(rows.size(), 30u);
  for (const Row& r : rows) {
    const double v = std::strtod(r.value.c_str(), nullptr);
    std::string text, shortest, fixed2, three;
    zq::plot::push_value_text(text, v);
    zq::text::append_shortest_number(shortest, v);
    zq::text::push_fixed2(fixed2, v);
    zq::plot::push_axis_number(three, v);
    EXPECT_EQ(text, r.text) << r.value;
    EXPECT_EQ(shortest, r.shortest) << r.value;
    EXPECT_EQ(fixed2, r.fixed2) << r.value;
    EXPECT_EQ(three, r.three) << r.value;
    char buf[zq::plot::ValueTextForm::kRoom];
    EXPECT_EQ(std::string(buf, zq::plot::put_value_text(buf, v)), r.text) << r.value;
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

// The compact forms (no page script writes them) at the edges of their
// units: thousands that round to 1000.00 are millions.
TEST(CompactNumbers, UnitsFollowTheRoundedText) {
  struct Case {
    double v;
    const char* magnitude;
    const char* number;
  } cases[] = {
      {999994.0, "999.99k", "999.99k"},     {999999.999, "1.00M", "1.00M"},
      {-999999.999, "-1.00M", "-1000000.00"}, {999.999, "1000.00", "1000.00"},
      {1e6, "1.00M", "1.00M"},              {1500.0, "1.50k", "1.50k"},
      {std::nan(""), "0.00", "0.00"},       {999999999.9, "1000.00M", "1000.00M"},
  };
  for (const Case& c : cases) {
    std::string m, n;
    zq::plot::append_compact_magnitude(m, c.v);
    zq::plot::append_compact_number(n, c.v);
    EXPECT_EQ(m, c.magnitude) << c.v;
    EXPECT_EQ(n, c.number) << c.v;
  }
  // A chart whose values would read 1000.00M writes them all in the value form.
  for (double v : {999999999.9, 1e9, 0.004, -2e-6}) EXPECT_FALSE(zq::plot::compact_reads(v)) << v;
  for (double v : {999994999.0, 0.01, -999999.999, 0.0}) EXPECT_TRUE(zq::plot::compact_reads(v)) << v;
}

// Two decimals of a series never write a value that is not 0 as 0.00.
TEST(ValueTextForm, NoValueReadsZeroInTwoDecimals) {
  const double values[] = {10.0, 2e-6, -0.001, 0.0, 5.0};
  const zq::plot::ValueTextForm form = zq::plot::series_text_form(values);
  ASSERT_TRUE(form.fixed2);
  const char* want[] = {"10.00", "2e-6", "-0.001", "0.00", "5.00"};
  for (size_t i = 0; i < 5; ++i) {
    std::string s;
    form.write(s, values[i]);
    char buf[zq::plot::ValueTextForm::kRoom];
    EXPECT_EQ(s, want[i]);
    EXPECT_EQ(std::string(buf, form.put(buf, values[i])), want[i]);
    std::string kept;
    zq::plot::push_kept_data_value(kept, values[i]);
    EXPECT_EQ(kept, want[i]);
  }
}

}  // namespace
