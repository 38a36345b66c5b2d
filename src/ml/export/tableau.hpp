// Tableau texts: the data as CSV and a data-source (.tds) document that
// declares every column. Nothing is written to disk.
#pragma once
#include "ml/export/table.hpp"

#include <string>
#include <string_view>

namespace zq::ml::exports {

struct TableauColumn {
  std::string name;
  std::string datatype;  // "real"
  std::string role;      // "dimension" for features, "measure" otherwise
};

struct TableauExport {
  std::string name;
  std::vector<TableauColumn> columns;
  std::vector<std::vector<double>> rows;
};

std::vector<TableauColumn> tableau_columns_build(uint64_t cols, bool targets, bool predictions);
// Throws ShortVectorError for a short target or prediction vector.
TableauExport tableau_export_build(std::string_view name, const ExportInput& in);

std::string tableau_csv_write(const TableauExport& e);
std::string tableau_tds_write(const TableauExport& e);
// & first, then < > ' and the double quote.
std::string tableau_xml_escape(std::string_view text);

}  // namespace zq::ml::exports
