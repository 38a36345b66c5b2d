/*
 * Pins the exact text of two exporters. Tableau output is built by tableau_export_build and then
 * written as CSV or as data source XML, while the Power BI JSON comes from a single call. Both
 * read the same row-major values through an ExportInput, and targets and predictions become extra
 * columns after the features. The two formats spell numbers differently, so a change to one
 * formatter should not be copied to the other: 3 is "3" in the CSV but "3.0" in the JSON, and NaN
 * is a word in one and null in the other.
 */
#include "ml/export/powerbi.hpp"
#include "ml/export/tableau.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zq::ml::exports;

namespace {
// The targets and predictions are stored as spans over the caller's vectors, so those vectors must
// outlive the returned value. A null pointer leaves the optional empty, and its column is then
// absent from the output.
ExportInput input(const std::vector<double>& x, uint64_t rows, uint64_t cols, const std::vector<double>* y = nullptr,
                  const std::vector<double>* p = nullptr) {
  ExportInput in{x, rows, cols, std::nullopt, std::nullopt};
  if (y) in.targets = std::span<const double>(*y);
  if (p) in.predictions = std::span<const double>(*p);
  return in;
}
}  // namespace

// The export name contains a comma and a quote, yet neither reaches the CSV.
TEST(Tableau, CsvLines) {
  const std::vector<double> x = {1.0, 2.5, 3.0, 4.0};
  EXPECT_EQ(tableau_csv_write(tableau_export_build("n,\"", input(x, 2, 2))), "feature_0,feature_1\n1,2.5\n3,4\n");
  const std::vector<double> x2 = {0.1, -2.25, 1e21, 1e-7, std::nan(""), -std::numeric_limits<double>::infinity()};
  // Three targets for two rows: the surplus 99 is ignored rather than refused.
  const std::vector<double> y = {1, 2, 99}, p = {0.5, std::numeric_limits<double>::infinity()};
  EXPECT_EQ(tableau_csv_write(tableau_export_build("n", input(x2, 2, 3, &y, &p))),
            "feature_0,feature_1,feature_2,target,prediction\n"
            "0.1,-2.25,1000000000000000000000,1,0.5\n"
            "0.0000001,NaN,-inf,2,inf\n");
  EXPECT_EQ(tableau_csv_write(tableau_export_build("n", input({}, 0, 2))), "feature_0,feature_1\n");
}

// One value for two rows is too short. Targets are tried on the Tableau path and predictions on
// the Power BI path.
TEST(Tableau, ShortVectorsRefused) {
  const std::vector<double> x = {1, 2}, one = {1};
  EXPECT_THROW(tableau_export_build("n", input(x, 2, 1, &one)), ShortVectorError);
  EXPECT_THROW(export_powerbi_json("n", "t", input(x, 2, 1, nullptr, &one)), ShortVectorError);
}

TEST(Tableau, DataSourceText) {
  const std::vector<double> x = {1, 2, 3}, y = {1}, p = {2};
  // Text that already looks like an entity is escaped again, so "&amp;" becomes "&amp;amp;".
  EXPECT_EQ(tableau_xml_escape("a&b<c>d'e\"f&amp;"), "a&amp;b&lt;c&gt;d&apos;e&quot;f&amp;amp;");
  EXPECT_EQ(tableau_tds_write(tableau_export_build("R&D <\"q'>", input(x, 1, 3, &y, &p))),
            "<?xml version='1.0' encoding='utf-8'?>\n"
            "<datasource version='18.1' inline='true' name='R&amp;D &lt;&quot;q&apos;&gt;'>\n"
            "  <connection class='excel-direct'>\n"
            "    <relation name='R&amp;D &lt;&quot;q&apos;&gt;' type='table'/>\n"
            "  </connection>\n"
            "  <columns>\n"
            "    <column name='[feature_0]' datatype='real' role='dimension'/>\n"
            "    <column name='[feature_1]' datatype='real' role='dimension'/>\n"
            "    <column name='[feature_2]' datatype='real' role='dimension'/>\n"
            "    <column name='[target]' datatype='real' role='measure'/>\n"
            "    <column name='[prediction]' datatype='real' role='measure'/>\n"
            "  </columns>\n"
            "</datasource>\n");
}

TEST(PowerBi, IndentedText) {
  const std::vector<double> x = {1.5};
  EXPECT_EQ(export_powerbi_json("d", "t", input(x, 1, 1)),
            "{\n"
            "  \"name\": \"d\",\n"
            "  \"defaultMode\": \"Push\",\n"
            "  \"tables\": [\n"
            "    {\n"
            "      \"name\": \"t\",\n"
            "      \"columns\": [\n"
            "        {\n"
            "          \"name\": \"feature_0\",\n"
            "          \"dataType\": \"Double\"\n"
            "        }\n"
            "      ],\n"
            "      \"rows\": [\n"
            "        [\n"
            "          1.5\n"
            "        ]\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
  const std::vector<double> x2 = {3, 1e20, std::nan(""), 0.000015, 1e-7, 1.5e16}, y = {250, 9}, p = {std::numeric_limits<double>::infinity(), 1};
  const std::string text = export_powerbi_json("a\"b\\", "t\n", input(x2, 2, 3, &y, &p));
  EXPECT_NE(text.find("  \"name\": \"a\\\"b\\\\\",\n"), std::string::npos);
  EXPECT_NE(text.find("      \"name\": \"t\\n\",\n"), std::string::npos);
  // Row 0 is the first three values of x2, then target 250 and an infinite prediction. NaN and
  // infinity both become null, which keeps the position of each column in the row.
  EXPECT_NE(text.find("        [\n          3.0,\n          1e20,\n          null,\n          250.0,\n          null\n        ],\n"),
            std::string::npos);
  EXPECT_NE(text.find("        [\n          0.000015,\n          1e-7,\n          1.5e16,\n          9.0,\n          1.0\n        ]\n"),
            std::string::npos);
  EXPECT_NE(text.find("          \"name\": \"prediction\",\n"), std::string::npos);
}

TEST(PowerBi, EmptyRowsAndColumns) {
  // Without rows the columns are still described, and the rows array closes on its own line as
  // "[]".
  const std::string text = export_powerbi_json("d", "t", input({}, 0, 2));
  EXPECT_NE(text.find("      ],\n      \"rows\": []\n    }\n"), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"feature_1\""), std::string::npos);
}
