/*
 * Gathers a matrix and its optional vectors into a self-contained TableauExport, then renders that
 * as text. tableau_export_build copies names and numbers, so the input spans need not outlive it.
 * The two writers read only the finished export and can be called in either order.
 */
#include "ml/export/tableau.hpp"

#include "ml/export/number_forms.hpp"

namespace zq::ml::exports {

std::vector<TableauColumn> tableau_columns_build(uint64_t cols, bool targets, bool predictions) {
  std::vector<TableauColumn> out;
  for (std::string& name : column_names(cols, targets, predictions)) {
    // Decided before the name is moved from on the next line. The prefix is enough, since
    // column_names gives it to feature columns alone.
    const bool feature = name.starts_with("feature_");
    out.push_back({std::move(name), "real", feature ? "dimension" : "measure"});
  }
  return out;
}

TableauExport tableau_export_build(std::string_view name, const ExportInput& in) {
  check_lengths(in);
  TableauExport e;
  e.name = std::string(name);
  e.columns = tableau_columns_build(in.cols, in.targets.has_value(), in.predictions.has_value());
  e.rows.reserve(in.rows);
  for (uint64_t i = 0; i < in.rows; ++i) e.rows.push_back(row_values(in, i));
  return e;
}

std::string tableau_csv_write(const TableauExport& e) {
  std::string out;
  // Names are written without quoting; those from column_names hold no comma, quote or line break.
  // With no columns the header is an empty line.
  for (size_t j = 0; j < e.columns.size(); ++j) {
    if (j) out += ',';
    out += e.columns[j].name;
  }
  out += '\n';
  for (const auto& row : e.rows) {
    for (size_t j = 0; j < row.size(); ++j) {
      if (j) out += ',';
      append_plain_decimal(out, row[j]);
    }
    out += '\n';
  }
  return out;
}

// Works in one pass over the input, so the & of an entity just written is not escaped again: a<b&c
// becomes a&lt;b&amp;c.
std::string tableau_xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string tableau_tds_write(const TableauExport& e) {
  // Escaped once for both attributes below; they are single-quoted, so an apostrophe in the name
  // would otherwise end them early.
  const std::string n = tableau_xml_escape(e.name);
  std::string out = "<?xml version='1.0' encoding='utf-8'?>\n";
  out += "<datasource version='18.1' inline='true' name='" + n + "'>\n";
  out += "  <connection class='excel-direct'>\n";
  out += "    <relation name='" + n + "' type='table'/>\n";
  out += "  </connection>\n";
  out += "  <columns>\n";
  for (const TableauColumn& c : e.columns)
    out += "    <column name='[" + tableau_xml_escape(c.name) + "]' datatype='" + c.datatype + "' role='" + c.role + "'/>\n";
  out += "  </columns>\n";
  out += "</datasource>\n";
  return out;
}

}  // namespace zq::ml::exports
